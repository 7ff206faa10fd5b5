// The page's files for paths outside /api, and nothing beside them: how each
// is answered (validators, caching, compressed copies), and the same through
// the running server.
#include "server/static_files.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <atomic>
#include <fstream>
#include <set>
#include <thread>

#include "server/testing/loopback.h"
#include "server/testing/test_server.h"

namespace server::testing {
namespace {

void write(const std::filesystem::path& file, const std::string& text) {
  // Folders are made on the way, so a test can name a nested path directly. The temporary stream
  // closes at the end of its statement, so the text is on disk before the next call; an existing
  // file is replaced.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Moves a file's modification time `seconds` from now.
void touch(const std::filesystem::path& file, int seconds) {
  std::filesystem::last_write_time(
      file, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(seconds));
}

// The target goes into the request line unchanged, so ".." and percent escapes reach the server as
// written. Each line in `headers` must bring its own \r\n, because they are placed between two
// fixed headers.
std::string get(int port, const std::string& target, const std::string& headers = "") {
  return raw_http(
      port, "GET " + target + " HTTP/1.1\r\nHost: x\r\n" + headers + "Connection: close\r\n\r\n");
}

// The first 16 hex digits, 8 bytes, of the SHA-256. The tests expect this same value both in
// content-named files and, quoted, as the ETag of an uncompressed answer.
std::string hash_of(const std::string& text) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(text.data()),
                     text.size());
  // Two digits for each byte and one more place for the terminating NUL that sodium_bin2hex
  // writes.
  std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  return std::string(hex.data(), 16);
}

// Gives the first header of exactly this name; nullopt keeps an absent header apart from one sent
// empty.
std::optional<std::string> header(const StaticAnswer& answer, const std::string& name) {
  for (const auto& [n, value] : answer.headers) {
    if (n == name) return value;
  }
  return std::nullopt;
}

// A null body reads as "", so answers without one, such as a 304, can be compared like the others.
std::string body(const StaticAnswer& answer) {
  return answer.body ? *answer.body : "";
}

// A page in `folder`/dist, and files beside it that no path may reach.
std::filesystem::path with_files(const std::filesystem::path& folder) {
  // dist-private begins with the same letters as dist, so a check that merely compared path
  // prefixes as text would let it through. The link "up" leads from inside dist back to its
  // parent, which makes private.txt reachable unless links are resolved before the check.
  write(folder / "dist" / "index.html", "<p>the page</p>");
  write(folder / "dist" / "js" / "main.js", "let page;");
  write(folder / "private.txt", "not-for-anyone");
  write(folder / "dist-private" / "x.txt", "not-for-anyone");
  std::filesystem::create_directory_symlink(folder, folder / "dist" / "up");
  return folder;
}

const std::string core = "the core's bytes";
// Built from `core`, which must stay defined above it: globals of one source file are initialized
// in the order they are written.
const std::string core_name = "core." + hash_of(core) + ".js";

// Asks StaticFiles directly, with no server between, on a fresh folder for each test. The
// compressed copies are written after the file they belong to, since a copy older than its file is
// not used.
class StaticAnswers : public ::testing::Test {
 protected:
  StaticAnswers() {
    with_files(folder_.path());
    write(dist_ / core_name, core);
    write(dist_ / (core_name + ".br"), "brotli-bytes");
    write(dist_ / (core_name + ".gz"), "gzip-bytes");
    // Its name says it is content-named, but the content is another.
    write(dist_ / "fake.0123456789abcdef.js", "not that hash");
    touch(dist_ / "index.html", -3600);
    files_ = server::StaticFiles::of(dist_);
  }

  StaticAnswer ask(const std::string& target, const StaticRequestHeaders& headers = {},
                   const std::string& method = "GET") {
    // A missing answer is recorded as a failure and replaced by one with status 0, so the test
    // goes on to report its other checks instead of throwing.
    std::optional<StaticAnswer> answer = files_->answer(method, target, headers);
    EXPECT_TRUE(answer) << target;
    return answer.value_or(StaticAnswer{0, {}, nullptr, 0});
  }

  // The order matters: dist_ is computed from folder_, and the folder is destroyed last, after the
  // files object that reads from it.
  TempFolder folder_;
  std::filesystem::path dist_ = folder_.path() / "dist";
  std::optional<server::StaticFiles> files_;
};

TEST_F(StaticAnswers, ValidatorsAndCachingByName) {
  // The query is no part of the file's path, and "/" stands for index.html.
  const StaticAnswer page = ask("/?seed=3");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(body(page), "<p>the page</p>");
  EXPECT_EQ(header(page, "Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(header(page, "Cache-Control"), "no-cache");
  EXPECT_EQ(header(page, "ETag"), "\"" + hash_of("<p>the page</p>") + "\"");
  ASSERT_TRUE(header(page, "Last-Modified"));
  EXPECT_TRUE(header(page, "Last-Modified")->ends_with(" GMT"));
  EXPECT_FALSE(header(page, "Vary")) << "nothing to vary on without compressed copies";

  // 31536000 seconds are 365 days. Such long caching is right only because the name changes with
  // the content; the next line shows that a name which merely looks like a hash does not earn it.
  EXPECT_EQ(header(ask("/" + core_name), "Cache-Control"), "public, max-age=31536000, immutable");
  EXPECT_EQ(header(ask("/fake.0123456789abcdef.js"), "Cache-Control"), "no-cache");
  EXPECT_EQ(header(ask("/js/main.js"), "Cache-Control"), "no-cache");
}

TEST_F(StaticAnswers, ConditionalRequests) {
  const StaticAnswer page = ask("/index.html");
  const std::string etag = header(page, "ETag").value();
  const std::string modified = header(page, "Last-Modified").value();
  struct Case {
    // Filled in the order If-None-Match, If-Modified-Since, Accept-Encoding.
    StaticRequestHeaders headers;
    int status;
  };
  const std::string other = "\"0000000000000000\"";
  // If-None-Match compares weakly, so the W/ prefix makes no difference; a list matches if one of
  // its tags does.
  const std::string weak = "W/" + etag;
  const std::string listed = other + ", " + etag;
  const std::string later = "Sun, 06 Nov 2044 08:49:37 GMT";
  const std::string earlier = "Sun, 06 Nov 1994 08:49:37 GMT";
  // A date equal to the file's own or later gives 304, an earlier one 200. Text that is no date is
  // ignored, so the file is sent in full.
  const std::vector<Case> cases = {
      {{etag, "", ""}, 304},
      {{weak, "", ""}, 304},
      {{listed, "", ""}, 304},
      {{"*", "", ""}, 304},
      {{other, "", ""}, 200},
      {{"", modified, ""}, 304},
      {{"", later, ""}, 304},
      {{"", earlier, ""}, 200},
      {{"", "yesterday", ""}, 200},
      // The tag decides when both are sent.
      {{other, later, ""}, 200},
  };
  for (const Case& c : cases) {
    const StaticAnswer answer = ask("/index.html", c.headers);
    const std::string said =
        std::string(c.headers.if_none_match) + " | " + std::string(c.headers.if_modified_since);
    EXPECT_EQ(answer.status, c.status) << said;
    // A 304 repeats the tag and the caching rule, so the client can refresh the copy it keeps.
    EXPECT_EQ(header(answer, "ETag"), etag) << said;
    EXPECT_EQ(header(answer, "Cache-Control"), "no-cache") << said;
    EXPECT_EQ(body(answer).empty(), c.status == 304) << said;
  }
}

TEST_F(StaticAnswers, CompressedCopiesWhereAccepted) {
  struct Case {
    std::string accept_encoding;
    std::string body;
    std::optional<std::string> encoding;
  };
  // The higher quality wins, so gzip at 0.8 beats br at 0.5; br is taken on a tie. In "*;q=0.1,
  // br;q=0" the star covers only codings not named, which leaves gzip. A quality that is no number
  // drops its coding, and names match in either case.
  const std::vector<Case> cases = {
      {"", core, std::nullopt},
      {"identity", core, std::nullopt},
      {"gzip, deflate, br, zstd", "brotli-bytes", "br"},
      {"gzip", "gzip-bytes", "gzip"},
      {"x-gzip", "gzip-bytes", "gzip"},
      {"GZIP", "gzip-bytes", "gzip"},
      {"br;q=0, gzip", "gzip-bytes", "gzip"},
      {"br;q=0.5, gzip;q=0.8", "gzip-bytes", "gzip"},
      {"br;q=0, gzip;q=0", core, std::nullopt},
      {"*", "brotli-bytes", "br"},
      {"*;q=0.1, br;q=0", "gzip-bytes", "gzip"},
      {"br;q=x, gzip", "gzip-bytes", "gzip"},
      {"deflate", core, std::nullopt},
  };
  std::set<std::string> etags;
  for (const Case& c : cases) {
    const StaticAnswer answer = ask("/" + core_name, {"", "", c.accept_encoding});
    EXPECT_EQ(body(answer), c.body) << c.accept_encoding;
    // The length is that of the bytes sent: 12 for the brotli copy, 10 for the gzip one, 16 for
    // the plain text.
    EXPECT_EQ(answer.content_length, c.body.size()) << c.accept_encoding;
    EXPECT_EQ(header(answer, "Content-Encoding"), c.encoding) << c.accept_encoding;
    // Expected on the plain answer as well: otherwise a shared cache could hand it, or a
    // compressed one, to a client that asked for something else.
    EXPECT_EQ(header(answer, "Vary"), "Accept-Encoding") << c.accept_encoding;
    EXPECT_EQ(header(answer, "Content-Type"), "text/javascript; charset=utf-8");
    etags.insert(header(answer, "ETag").value());
  }
  // The 13 cases fall into plain, br and gzip. A tag shared between encodings would let a cache
  // confirm one as the other.
  EXPECT_EQ(etags.size(), 3u) << "one tag for each encoding";

  // A copy older than its file is from an earlier build.
  touch(dist_ / (core_name + ".br"), -60);
  // Read through a new StaticFiles. With br a minute older than its file, the next accepted copy,
  // gzip, is sent although br would win on the tie.
  const std::optional<StaticAnswer> answer =
      server::StaticFiles::of(dist_)->answer("GET", "/" + core_name, {"", "", "br, gzip"});
  EXPECT_EQ(body(answer.value()), "gzip-bytes");
}

TEST_F(StaticAnswers, HeadAndOtherMethods) {
  // HEAD picks the encoding as GET does and reports the length of that copy, but its body is null.
  const StaticAnswer head = ask("/" + core_name, {"", "", "br"}, "HEAD");
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.body, nullptr);
  EXPECT_EQ(head.content_length, std::string("brotli-bytes").size());
  EXPECT_EQ(header(head, "Content-Encoding"), "br");

  const StaticAnswer post = ask("/index.html", {}, "POST");
  EXPECT_EQ(post.status, 405);
  EXPECT_EQ(header(post, "Allow"), "GET, HEAD");
  EXPECT_EQ(post.body, nullptr);
  // For a path with no file there is no answer whatever the method, so 405 is kept for files that
  // exist.
  EXPECT_FALSE(files_->answer("POST", "/nothing.js", {}));
}

TEST_F(StaticAnswers, AFileChangedOnDiskIsReadAgain) {
  const std::string before = header(ask("/js/main.js"), "ETag").value();
  write(dist_ / "js" / "main.js", "let page = 2;");
  // The time is pushed 5 seconds ahead so that the change shows even if both writes fall within
  // one tick of the file system's clock.
  touch(dist_ / "js" / "main.js", 5);
  const StaticAnswer after = ask("/js/main.js");
  EXPECT_EQ(body(after), "let page = 2;");
  EXPECT_NE(header(after, "ETag"), before);
}

TEST_F(StaticAnswers, NothingOutsideTheFolder) {
  write(folder_.path() / "secret.br", "not-for-anyone");
  // The link lies inside the folder but its target does not. The plain file is still served: a bad
  // copy costs only the compression.
  std::filesystem::create_symlink(folder_.path() / "secret.br", dist_ / "js" / "main.js.br");
  const StaticAnswer main = ask("/js/main.js", {"", "", "br"});
  EXPECT_EQ(body(main), "let page;") << "a compressed copy linked from outside is not used";
  // Covers a link, dots plain and escaped, an escape that is not hex, one cut short after no digit
  // or one, a NUL, and a name with no file. None of them falls back to index.html.
  for (const std::string target :
       {"/up/private.txt", "/../private.txt", "/%2e%2e/private.txt", "/%zz/index.html",
        "/index.html%", "/index.html%0", "/%00", "/nothing.js"}) {
    EXPECT_FALSE(files_->answer("GET", target, {})) << target;
  }
}

TEST_F(StaticAnswers, ManyThreadsWhileTheFileChanges) {
  std::vector<std::thread> threads;
  threads.reserve(8);
  std::atomic<int> wrong = 0;
  for (int t = 0; t < 8; ++t) {
    // Eight threads share one files_ and make 300 requests each while the main thread rewrites the
    // file. A missing answer is allowed; a body paired with the tag of other content is not, so
    // both must come from the same read.
    threads.emplace_back([&] {
      for (int i = 0; i < 300; ++i) {
        const std::optional<StaticAnswer> answer = files_->answer("GET", "/js/main.js", {});
        // Mid-write a file may be short or missing; what is sent matches its tag.
        if (answer && answer->status == 200 &&
            header(*answer, "ETag") != "\"" + hash_of(body(*answer)) + "\"") {
          ++wrong;
        }
      }
    });
  }
  for (int i = 0; i < 50; ++i) {
    write(dist_ / "js" / "main.js", "let page = " + std::to_string(i) + ";");
    // A different time for each round, so that versions of equal length can still be told apart.
    touch(dist_ / "js" / "main.js", i);
  }
  // Joined before `wrong` is judged and before the fixture takes files_ and the folder away.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong, 0);
}

// The same files through a running server. The members are initialized in this order: the files
// exist before the server is pointed at them, and the server stops before the folder is removed.
class ServedPage : public ::testing::Test {
 protected:
  TempFolder folder_;
  std::filesystem::path outside_ = with_files(folder_.path());
  TestServer server{[this](Settings& s) { s.static_dir = outside_ / "dist"; }};
};

TEST_F(ServedPage, ServesThePageAndItsFiles) {
  const std::string page = get(server.port(), "/");
  EXPECT_EQ(page.rfind("HTTP/1.1 200", 0), 0u) << page;
  EXPECT_NE(page.find("<p>the page</p>"), std::string::npos);
  EXPECT_NE(page.find("text/html"), std::string::npos);
  EXPECT_NE(get(server.port(), "/js/main.js").find("let page;"), std::string::npos);
  // A missing file is answered with the JSON error, not with the page.
  const std::string missing = get(server.port(), "/nothing.js");
  EXPECT_EQ(missing.rfind("HTTP/1.1 404", 0), 0u) << missing;
  EXPECT_NE(missing.find(R"("ok":false)"), std::string::npos);
}

TEST_F(ServedPage, CompressedCopiesAndValidatorsAsTheyAre) {
  // Written while the server is already running, and still found by the request that follows.
  write(outside_ / "dist" / "js" / "main.js.br", "brotli-bytes");
  const std::string compressed = get(server.port(), "/js/main.js", "Accept-Encoding: br\r\n");
  EXPECT_NE(compressed.find("Content-Encoding: br\r\n"), std::string::npos) << compressed;
  EXPECT_NE(compressed.find("Vary: Accept-Encoding\r\n"), std::string::npos) << compressed;
  // The answer ends in the copy's exact bytes, so the server has not compressed them a second
  // time.
  EXPECT_TRUE(compressed.ends_with("\r\n\r\nbrotli-bytes")) << "sent once compressed\n"
                                                            << compressed;

  // The tag of the plain text, because the request below accepts no encoding.
  const std::string etag = "\"" + hash_of("let page;") + "\"";
  const std::string unchanged =
      get(server.port(), "/js/main.js", "If-None-Match: " + etag + "\r\n");
  EXPECT_EQ(unchanged.rfind("HTTP/1.1 304", 0), 0u) << unchanged;
  EXPECT_EQ(unchanged.find("let page;"), std::string::npos) << unchanged;

  // Sent through raw_http because get() writes only GET. The 9 is the length of "let page;",
  // announced although nothing follows the blank line.
  const std::string head =
      raw_http(server.port(), "HEAD /js/main.js HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_NE(head.find("Content-Length: 9\r\n"), std::string::npos) << head;
  EXPECT_TRUE(head.ends_with("\r\n\r\n")) << head;
}

TEST_F(ServedPage, RefusesEveryPathOutOfItsFolder) {
  // Climbs out by plain, escaped and mixed dots, by a backslash, around a NUL, without the leading
  // slash, in absolute form and through the link. "%252e" decodes once to the literal text "%2e";
  // decoding it again would turn it into a dot.
  const std::vector<std::string> attempts = {
      "/../private.txt",
      "/js/../../private.txt",
      "/%2e%2e/private.txt",
      "/%2E%2E%2Fprivate.txt",
      "/..%2fprivate.txt",
      "/js/%2e%2e/%2e%2e/private.txt",
      "/..%5cprivate.txt",
      "/../dist-private/x.txt",
      "/./../private.txt",
      "/js/./../../private.txt",
      "/%00/../../private.txt",
      "/index.html%00/../../private.txt",
      "/" + std::string(40, '.') + "/private.txt",
      "../private.txt",
      "http://x/../private.txt",
      "/up/private.txt",
      "/%252e%252e/private.txt",
  };
  for (const std::string& target : attempts) {
    const std::string answer = get(server.port(), target);
    EXPECT_EQ(answer.find("not-for-anyone"), std::string::npos) << target << "\n" << answer;
    // Either a 4xx status or a connection closed without an answer will do; a 200 with some other
    // content would not.
    EXPECT_TRUE(answer.rfind("HTTP/1.1 4", 0) == 0 || answer.empty()) << target << "\n" << answer;
  }
}

TEST_F(ServedPage, LeavesTheApiToTheApi) {
  // A file placed at the path of an API route must not hide the route.
  write(outside_ / "dist" / "api" / "v1" / "health", "a file");
  const std::string answer = get(server.port(), "/api/v1/health");
  EXPECT_NE(answer.find(R"({"ok":true})"), std::string::npos) << answer;
}

}  // namespace
}  // namespace server::testing
