// The page's files for GET paths outside /api, and nothing beside them.
#include <gtest/gtest.h>

#include <fstream>

#include "server/testing/loopback.h"
#include "server/testing/test_server.h"

namespace server::testing {
namespace {

void write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

std::string get(int port, const std::string& target) {
  return raw_http(port, "GET " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
}

// A page in `folder`/dist, and files beside it that no path may reach.
std::filesystem::path with_files(const std::filesystem::path& folder) {
  write(folder / "dist" / "index.html", "<p>the page</p>");
  write(folder / "dist" / "js" / "main.js", "let page;");
  write(folder / "private.txt", "not-for-anyone");
  write(folder / "dist-private" / "x.txt", "not-for-anyone");
  std::filesystem::create_directory_symlink(folder, folder / "dist" / "up");
  return folder;
}

class StaticFiles : public ::testing::Test {
 protected:
  TempFolder folder_;
  std::filesystem::path outside_ = with_files(folder_.path());
  TestServer server{[this](Settings& s) { s.static_dir = outside_ / "dist"; }};
};

TEST_F(StaticFiles, ServesThePageAndItsFiles) {
  const std::string page = get(server.port(), "/");
  EXPECT_EQ(page.rfind("HTTP/1.1 200", 0), 0u) << page;
  EXPECT_NE(page.find("<p>the page</p>"), std::string::npos);
  EXPECT_NE(page.find("text/html"), std::string::npos);
  EXPECT_NE(get(server.port(), "/js/main.js").find("let page;"), std::string::npos);
  const std::string missing = get(server.port(), "/nothing.js");
  EXPECT_EQ(missing.rfind("HTTP/1.1 404", 0), 0u) << missing;
  EXPECT_NE(missing.find(R"("ok":false)"), std::string::npos);
}

TEST_F(StaticFiles, RefusesEveryPathOutOfItsFolder) {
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
  };
  for (const std::string& target : attempts) {
    const std::string answer = get(server.port(), target);
    EXPECT_EQ(answer.find("not-for-anyone"), std::string::npos) << target << "\n" << answer;
    EXPECT_TRUE(answer.rfind("HTTP/1.1 4", 0) == 0 || answer.empty()) << target << "\n" << answer;
  }
}

TEST_F(StaticFiles, LeavesTheApiToTheApi) {
  write(outside_ / "dist" / "api" / "v1" / "health", "a file");
  const std::string answer = get(server.port(), "/api/v1/health");
  EXPECT_NE(answer.find(R"({"ok":true})"), std::string::npos) << answer;
}

}  // namespace
}  // namespace server::testing
