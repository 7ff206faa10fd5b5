/*
 * Answers requests for the files of one folder. A target is decoded and resolved to a canonical
 * path that must lie under the root, then matched to a kept or freshly read copy; after that an
 * encoding is picked, the ETag is formed from it, and the conditional headers decide between a 304
 * and a full answer. The kept copies sit in one map behind a shared mutex, and a kept copy is used
 * only while a fresh stat of the file still matches it. Bytes are handed out through shared
 * pointers, so a body being sent outlives its entry in the map.
 */
#include "server/static_files.h"

#include <sodium.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <locale>
#include <mutex>
#include <sstream>

namespace server {

namespace {

// Sent only for a file whose name carries the hash of its own content: a client told `immutable`
// may not ask again for 31536000 seconds, which is 365 days.
constexpr std::string_view content_named_cache = "public, max-age=31536000, immutable";
// The page and its worker name the files of a build, so they are asked again every time.
constexpr std::string_view revalidated_cache = "no-cache";
// Bytes of file content kept in memory, all files together; the page is far smaller.
constexpr std::size_t kept_bytes_bound = std::size_t{64} << 20;
// Hex digits of a file's SHA-256 in its ETag and in a name the build gives it.
constexpr std::size_t hash_digits = 16;

// The extension is matched exactly, case included: `app.js` is text/javascript, while `APP.JS` or
// a name without an extension falls to application/octet-stream. The table is built on the first
// call and only read afterwards, so threads can share it.
std::string content_type(const std::filesystem::path& file) {
  static const std::map<std::string, std::string> types = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".wasm", "application/wasm"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
      {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},
      {".ogg", "audio/ogg"},
      {".wav", "audio/wav"},
  };
  const auto type = types.find(file.extension().string());
  return type == types.end() ? "application/octet-stream" : type->second;
}

// Compares whole path components, not characters: under /srv/web, /srv/web/a.js is inside and
// /srv/website/a.js is not. The root itself doesn't count, as something must be left after it.
// Both paths have to be canonical, since a ".." would be compared like an ordinary name.
bool inside(const std::filesystem::path& root, const std::filesystem::path& file) {
  auto [root_end, file_at] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  return root_end == root.end() && file_at != file.end();
}

// The path of a request target: the query dropped, %XX decoded; nothing when
// an escape is broken.
std::optional<std::string> decoded_path(std::string_view target) {
  // Cut before decoding, so an escaped %3F stays part of the file's name instead of starting a
  // query.
  target = target.substr(0, target.find_first_of("?#"));
  std::string path;
  path.reserve(target.size());
  for (std::size_t i = 0; i < target.size(); ++i) {
    if (target[i] != '%') {
      path += target[i];
      continue;
    }
    unsigned byte = 0;
    const char* digits = target.data() + i + 1;
    // Two characters must follow the "%": in "/a%4", i is 2 and the size 4, so 4 >= 4 refuses it
    // before from_chars could read past the end. The pointer test then refuses "%4g", where only
    // one digit is read.
    if (i + 2 >= target.size() || std::from_chars(digits, digits + 2, byte, 16).ptr != digits + 2) {
      return std::nullopt;
    }
    // Whatever byte comes out is kept: "%2F" becomes a separator for find, and "%00" is refused
    // there.
    path += static_cast<char>(byte);
    i += 2;
  }
  return path;
}

std::optional<std::string> read_all(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  // Tests `in` and not `content`: inserting an empty file's buffer sets the fail bit on `content`,
  // yet an empty file is a readable one. A file that could not be opened leaves `in` failed.
  if (!in) return std::nullopt;
  return std::move(content).str();
}

std::string sha256_hex(const std::string& bytes) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                     bytes.size());
  // sodium_bin2hex writes the whole digest, 64 digits and a closing NUL, so the buffer has room
  // for all of it before the result is cut to `hash_digits`.
  std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  return std::string(hex.data(), hash_digits);
}

// IMF-fixdate, the one form of HTTP dates a server sends.
std::string http_date(std::time_t t) {
  static constexpr std::array<const char*, 7> days = {"Sun", "Mon", "Tue", "Wed",
                                                      "Thu", "Fri", "Sat"};
  static constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm tm{};
  // gmtime_r fills the caller's own buffer, where gmtime would share a static one between threads.
  gmtime_r(&t, &tm);
  std::array<char, 32> text{};
  // The names come from the tables above because strftime's would follow the process's locale. A
  // time of 0 gives "Thu, 01 Jan 1970 00:00:00 GMT".
  std::snprintf(text.data(), text.size(), "%s, %02d %s %04d %02d:%02d:%02d GMT", days[tm.tm_wday],
                tm.tm_mday, months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text.data();
}

std::optional<std::time_t> parse_http_date(std::string_view text) {
  std::istringstream in{std::string(text)};
  // The header's day and month names are English whatever the global locale is.
  in.imbue(std::locale::classic());
  std::tm tm{};
  in >> std::get_time(&tm, "%a, %d %b %Y %H:%M:%S GMT");
  if (in.fail()) return std::nullopt;
  // Reads the fields as UTC; mktime would shift them by the machine's time zone.
  return timegm(&tm);
}

std::string_view trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Calls `each` with every comma-separated element of a header's value, trimmed.
template <typename Each>
void for_each_element(std::string_view list, Each each) {
  // Blank elements are passed on too: "gzip,,br" calls `each` with "gzip", "" and "br". A trailing
  // comma adds none, as the emptied list ends the loop.
  while (!list.empty()) {
    const auto comma = list.find(',');
    each(trimmed(list.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
}

// If-None-Match holds `etag` (compared weakly, as the field asks), or is "*".
bool none_match_holds(std::string_view field, std::string_view etag) {
  bool found = false;
  for_each_element(field, [&](std::string_view tag) {
    if (tag.substr(0, 2) == "W/") tag.remove_prefix(2);
    found = found || tag == "*" || tag == etag;
  });
  return found;
}

// The weight Accept-Encoding gives `coding`, 0 when it is not accepted.
double accepted(std::string_view field, std::string_view coding, std::string_view alias) {
  // Kept apart so that a coding's own entry wins over "*" in either order: "gzip;q=0, *;q=0.5"
  // gives gzip 0 and br 0.5. With neither present the weight is 0, so a client that sent no header
  // gets the plain bytes.
  std::optional<double> named;
  std::optional<double> any;
  for_each_element(field, [&](std::string_view element) {
    const auto semicolon = element.find(';');
    const std::string_view name = trimmed(element.substr(0, semicolon));
    double q = 1;
    if (semicolon != std::string_view::npos) {
      const std::string_view parameter = trimmed(element.substr(semicolon + 1));
      // An element whose parameter is not a q with a number to its end is skipped as if it had not
      // been sent; the return leaves only this callback, so the elements after it still count.
      if (parameter.size() < 2 || (parameter[0] != 'q' && parameter[0] != 'Q') ||
          parameter[1] != '=' ||
          std::from_chars(parameter.data() + 2, parameter.data() + parameter.size(), q).ptr !=
              parameter.data() + parameter.size()) {
        return;
      }
    }
    const auto is = [&](std::string_view expected) {
      // Only the header's side is lowered, so `expected` must be given in lower case.
      return std::equal(
          name.begin(), name.end(), expected.begin(), expected.end(),
          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    if (is(coding) || (!alias.empty() && is(alias))) {
      // A coding listed twice, or also by its alias, keeps its highest weight: "gzip;q=0.2,
      // x-gzip;q=0.8" gives 0.8.
      named = std::max(named.value_or(0), q);
    } else if (name == "*") {
      any = q;
    }
  });
  return named.value_or(any.value_or(0));
}

}  // namespace

// One file as it was when read: its bytes and, if the build made them, the
// same compressed.
struct StaticFiles::File {
  std::time_t modified = 0;
  // What tells a file rewritten in place or replaced since it was read.
  long modified_ns = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::string content_type;
  std::string etag_hash;
  bool content_named = false;
  std::shared_ptr<const std::string> identity;
  std::shared_ptr<const std::string> brotli;
  std::shared_ptr<const std::string> gzip;

  // `identity` must be set before this is called; the compressed copies may be null. Kept files
  // are const, so the sum taken off the total at removal equals the one added.
  std::size_t kept_bytes() const {
    return identity->size() + (brotli ? brotli->size() : 0) + (gzip ? gzip->size() : 0);
  }
};

std::optional<StaticFiles> StaticFiles::of(const std::filesystem::path& folder) {
  std::error_code ec;
  // Has to be canonical because `inside` compares it with canonical file paths: a root reached
  // through a link would match none of its own files.
  const std::filesystem::path root = std::filesystem::canonical(folder, ec);
  if (ec || !std::filesystem::is_directory(root, ec)) return std::nullopt;
  return StaticFiles(root);
}

std::optional<StaticAnswer> StaticFiles::answer(std::string_view method, std::string_view target,
                                                const StaticRequestHeaders& headers) const {
  const std::optional<std::string> path = decoded_path(target);
  if (!path) return std::nullopt;
  const std::optional<std::filesystem::path> found = find(*path);
  if (!found) return std::nullopt;
  const std::shared_ptr<const File> kept = file(*found);
  if (!kept) return std::nullopt;

  StaticAnswer answer;
  // Tested after the lookup, so a POST to a path without a file yields nothing rather than a 405.
  if (method != "GET" && method != "HEAD") {
    answer.status = 405;
    answer.headers.emplace_back("Allow", "GET, HEAD");
    return answer;
  }
  std::shared_ptr<const std::string> body = kept->identity;
  std::string etag = kept->etag_hash;
  std::string encoding;
  const double br = kept->brotli ? accepted(headers.accept_encoding, "br", "") : 0;
  const double gz = kept->gzip ? accepted(headers.accept_encoding, "gzip", "x-gzip") : 0;
  // Brotli wins a tie: "gzip, br" weighs both 1 and sends br, while "br;q=0.5, gzip" sends gzip.
  if (br > 0 && br >= gz) {
    body = kept->brotli;
    encoding = "br";
  } else if (gz > 0) {
    body = kept->gzip;
    encoding = "gzip";
  }
  // Each encoding is a representation of its own, so it has an ETag of its own.
  etag = "\"" + etag + (encoding.empty() ? "" : "-" + encoding) + "\"";

  const std::string modified = http_date(kept->modified);
  answer.headers.emplace_back("ETag", etag);
  answer.headers.emplace_back("Last-Modified", modified);
  answer.headers.emplace_back("Cache-Control",
                              kept->content_named ? content_named_cache : revalidated_cache);
  // Needed with the plain bytes as well, since the request's header decided that choice too; a
  // shared cache could otherwise hand one client's encoding to another that can't read it.
  if (kept->brotli || kept->gzip) answer.headers.emplace_back("Vary", "Accept-Encoding");

  bool unchanged = false;
  // If-Modified-Since counts only when no If-None-Match came: dates have whole seconds, so two
  // changes within one second look alike to them, while the hash tells them apart.
  if (!headers.if_none_match.empty()) {
    // The tag includes the encoding's suffix, so a client holding the br bytes gets a 304 only if
    // br would be sent again now.
    unchanged = none_match_holds(headers.if_none_match, etag);
  } else if (!headers.if_modified_since.empty()) {
    const std::optional<std::time_t> since = parse_http_date(headers.if_modified_since);
    // An unreadable date is no condition at all, and the file is sent in full.
    unchanged = since && kept->modified <= *since;
  }
  if (unchanged) {
    answer.status = 304;
    return answer;
  }
  answer.headers.emplace_back("Content-Type", kept->content_type);
  if (!encoding.empty()) answer.headers.emplace_back("Content-Encoding", encoding);
  // Read before `body` is moved away below; HEAD gets this length with a null body.
  answer.content_length = body->size();
  if (method == "GET") answer.body = std::move(body);
  return answer;
}

std::optional<std::filesystem::path> StaticFiles::find(std::string_view request_path) const {
  // A NUL would cut the path short in C calls such as stat. The length 2 keeps the NUL in the
  // searched set, where a plain literal would end before it.
  if (request_path.empty() || request_path.front() != '/' ||
      request_path.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) {
    return std::nullopt;
  }
  std::filesystem::path relative;
  std::istringstream parts{std::string(request_path)};
  // Splitting the decoded path means "%2e%2e" meets the same test as "..". Empty and "." parts are
  // dropped, so "//a/./b" becomes a/b, and no part starts with a slash, which would make `/=`
  // replace the whole path.
  for (std::string part; std::getline(parts, part, '/');) {
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") relative /= part;
  }
  std::error_code ec;
  std::filesystem::path file = root_ / relative;
  // A request for "/" leaves `relative` empty, so the root itself is the folder whose index.html
  // is served.
  if (std::filesystem::is_directory(file, ec)) file /= "index.html";
  // Links are followed, and then must still end inside the folder.
  file = std::filesystem::canonical(file, ec);
  if (ec || !inside(root_, file)) return std::nullopt;
  return file;
}

std::shared_ptr<const StaticFiles::File> StaticFiles::file(
    const std::filesystem::path& path) const {
  struct stat now {};
  // Taken before the bytes are read: if the file changes in between, the entry carries the older
  // stamp, and the next request's stat no longer matches it.
  if (::stat(path.c_str(), &now) != 0 || !S_ISREG(now.st_mode)) return nullptr;
  {
    // Shared, so requests for kept files don't wait for each other, and released before the disk
    // is read. Two threads may therefore read the same new file at once; the later one replaces
    // the earlier one's entry.
    std::shared_lock lock(kept_->mutex);
    const auto kept = kept_->files.find(path);
    if (kept != kept_->files.end() && kept->second->modified == now.st_mtim.tv_sec &&
        kept->second->modified_ns == now.st_mtim.tv_nsec && kept->second->inode == now.st_ino &&
        kept->second->size == now.st_size) {
      return kept->second;
    }
  }
  std::optional<std::string> bytes = read_all(path);
  if (!bytes) return nullptr;
  auto file = std::make_shared<File>();
  file->modified = now.st_mtim.tv_sec;
  file->modified_ns = now.st_mtim.tv_nsec;
  file->inode = now.st_ino;
  file->size = now.st_size;
  file->content_type = content_type(path);
  // Hashes the uncompressed bytes; `answer` adds the suffix that sets the compressed forms apart.
  file->etag_hash = sha256_hex(*bytes);
  // name.HASH.ext, its hash the content's: the build names such files, and
  // a name that never changes content may be kept for good.
  const std::string stem = path.stem().string();
  // For app.0123456789abcdef.js the stem has 20 characters: the hash is compared from index 4 and
  // the dot expected at 3. The size test comes first because a stem of 16 or fewer would make the
  // dot's index wrap around.
  file->content_named =
      stem.size() > hash_digits &&
      stem.compare(stem.size() - hash_digits, hash_digits, file->etag_hash) == 0 &&
      stem[stem.size() - hash_digits - 1] == '.';
  file->identity = std::make_shared<const std::string>(std::move(*bytes));
  // A compressed copy older than its file is left over from an earlier build.
  const auto compressed = [&](const char* suffix) -> std::shared_ptr<const std::string> {
    std::filesystem::path copy = path;
    copy += suffix;
    std::error_code ec;
    // The copy may be a link of its own, so it's resolved and held to the root like the file. A
    // copy that fails a test here only takes its encoding away; the file is still served.
    copy = std::filesystem::canonical(copy, ec);
    struct stat made {};
    if (ec || !inside(root_, copy) || ::stat(copy.c_str(), &made) != 0 || !S_ISREG(made.st_mode) ||
        made.st_mtime < now.st_mtime) {
      return nullptr;
    }
    std::optional<std::string> content = read_all(copy);
    return content ? std::make_shared<const std::string>(std::move(*content)) : nullptr;
  };
  file->brotli = compressed(".br");
  file->gzip = compressed(".gz");

  std::unique_lock lock(kept_->mutex);
  // Looked up again because another thread may have stored this path since the shared lock was
  // released. The old entry's bytes go off before the new ones are added, or `bytes` would drift
  // from what the map holds.
  const auto old = kept_->files.find(path);
  if (old != kept_->files.end()) {
    kept_->bytes -= old->second->kept_bytes();
    kept_->files.erase(old);
  }
  // Nothing is evicted to make room: with 62 MiB kept, a 2 MiB file still fits and a 3 MiB one
  // does not. A file left out is answered all the same, but read from disk again for the next
  // request.
  if (kept_->bytes + file->kept_bytes() <= kept_bytes_bound) {
    kept_->bytes += file->kept_bytes();
    kept_->files.emplace(path, file);
  }
  return file;
}

}  // namespace server
