// The secrets file: made owner-only, read back, refused when others may read it.
#include "server/secrets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "server/testing/test_server.h"

namespace server::testing {
namespace {

std::string error_of(const std::variant<Secrets, std::string>& result) {
  const auto* error = std::get_if<std::string>(&result);
  return error != nullptr ? *error : "";
}

TEST(Secrets, AreMadeOwnerOnlyAtTheFirstStartAndReadBackAfter) {
  TempFolder folder;
  const std::filesystem::path file = folder.path() / "serve" / "secrets.json";
  const mode_t old_umask = ::umask(0);
  const auto made = load_or_create_secrets(file);
  ::umask(old_umask);
  ASSERT_EQ(error_of(made), "");
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);

  const auto read = load_or_create_secrets(file);
  ASSERT_EQ(error_of(read), "");
  EXPECT_EQ(std::get<Secrets>(read).signing_key, std::get<Secrets>(made).signing_key);
  EXPECT_EQ(std::get<Secrets>(read).redis_password, std::get<Secrets>(made).redis_password);
  EXPECT_GE(std::get<Secrets>(made).redis_password.size(), 32u);

  // Two first starts make two different sets.
  const auto other = load_or_create_secrets(folder.path() / "other.json");
  EXPECT_NE(std::get<Secrets>(other).signing_key, std::get<Secrets>(made).signing_key);
  EXPECT_NE(std::get<Secrets>(other).redis_password, std::get<Secrets>(made).redis_password);
}

TEST(Secrets, AFileOthersMayReadIsRefusedWithoutShowingIt) {
  TempFolder folder;
  const std::filesystem::path file = folder.path() / "secrets.json";
  const Secrets secrets = std::get<Secrets>(load_or_create_secrets(file));
  for (const mode_t mode : {0640, 0604, 0660, 0644, 0666}) {
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    const std::string error = error_of(load_or_create_secrets(file));
    EXPECT_NE(error.find("refusing"), std::string::npos) << mode << ": " << error;
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_EQ(error.find(secrets.redis_password), std::string::npos);
  }
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  EXPECT_EQ(error_of(load_or_create_secrets(file)), "");
}

TEST(Secrets, ADamagedFileIsRefusedWithoutShowingIt) {
  TempFolder folder;
  const std::filesystem::path file = folder.path() / "secrets.json";
  for (const std::string text : {"", "{", R"({"signing_key":"00","redis_password":"pw-in-file"})",
                                 R"({"signing_key":5})", "[]"}) {
    std::filesystem::remove(file);
    std::ofstream(file) << text;
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write);
    const std::string error = error_of(load_or_create_secrets(file));
    EXPECT_NE(error.find("damaged"), std::string::npos) << text << ": " << error;
    EXPECT_EQ(error.find("pw-in-file"), std::string::npos);
  }
}

}  // namespace
}  // namespace server::testing
