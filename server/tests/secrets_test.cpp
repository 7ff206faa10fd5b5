// The secrets file: made owner-only, read back, refused when others may read it
// or when it is no regular file; its token keys rotated and retired.
#include "server/secrets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fstream>

#include "server/testing/test_server.h"
#include "server/tests/server_program.h"

namespace server::testing {
namespace {

// Creates, reads and changes secrets files in temporary folders and checks both the outcome and
// the file left behind. Loading and rotating give either the secrets or an error text; error_of
// turns success into an empty string, so a test can assert on it before taking the secrets out.
// After a rotation or retirement the file is loaded again, which checks what was written and not
// just what was returned. Refusals must name the problem without repeating the password.
std::string error_of(const std::variant<Secrets, std::string>& result) {
  const auto* error = std::get_if<std::string>(&result);
  return error != nullptr ? *error : "";
}

TEST(Secrets, AreMadeOwnerOnlyAtTheFirstStartAndReadBackAfter) {
  TempFolder folder;
  // Nothing has made the "serve" folder yet, so the first start has to make it along with the
  // file.
  const std::filesystem::path file = folder.path() / "serve" / "secrets.json";
  // With the umask at 0 no permission bits are masked, so the 0600 below must come from the code
  // itself; a umask of 077 would make even a file created with 0666 look owner-only. It is put
  // back before the first assertion, which may leave the test early, because the umask belongs to
  // the whole process.
  const mode_t old_umask = ::umask(0);
  const auto made = load_or_create_secrets(file);
  ::umask(old_umask);
  ASSERT_EQ(error_of(made), "");
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);

  // The file exists now, so the same call must read it; making a new set would change the keys and
  // the password.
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
  // Each mode lets the group or others read: 0640 only the group, 0604 only others, and the rest
  // add writing or combine the two.
  for (const mode_t mode : {0640, 0604, 0660, 0644, 0666}) {
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    const std::string error = error_of(load_or_create_secrets(file));
    EXPECT_NE(error.find("refusing"), std::string::npos) << mode << ": " << error;
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_EQ(error.find(secrets.redis_password), std::string::npos);
  }
  // The same file loads once its mode is 0600 again, so the mode alone was the reason and the
  // refusals left the contents usable.
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  EXPECT_EQ(error_of(load_or_create_secrets(file)), "");
}

TEST(Secrets, ADamagedFileIsRefusedWithoutShowingIt) {
  TempFolder folder;
  const std::filesystem::path file = folder.path() / "secrets.json";
  // An empty file counts as damaged and not as a first start, so it is not filled with new
  // secrets. The third text is valid JSON with a key that is too short, and it carries the
  // password that the error must not repeat.
  for (const std::string text : {"", "{", R"({"signing_key":"00","redis_password":"pw-in-file"})",
                                 R"({"signing_key":5})", "[]"}) {
    std::filesystem::remove(file);
    std::ofstream(file) << text;
    // Owner-only, as a file with the usual 0644 would be refused for its mode and the damage would
    // not be what is tested.
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string error = error_of(load_or_create_secrets(file));
    EXPECT_NE(error.find("damaged"), std::string::npos) << text << ": " << error;
    EXPECT_EQ(error.find("pw-in-file"), std::string::npos);
  }
}

// Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a loader
// that simply opened the path would hang the test.
TEST(Secrets, AnythingButARegularFileIsRefusedWithoutWaitingOnIt) {
  TempFolder folder;
  const std::filesystem::path good = folder.path() / "good.json";
  // A valid secrets file for the link case: what the link points to would load, so the refusal is
  // about the link itself.
  ASSERT_EQ(error_of(load_or_create_secrets(good)), "");
  struct Case {
    const char* name;
    const char* kind;
    std::function<bool(const std::filesystem::path&)> make;
  };
  const std::vector<Case> cases = {
      {"fifo", "a FIFO", [](const auto& path) { return ::mkfifo(path.c_str(), 0600) == 0; }},
      {"folder", "a folder",
       [](const auto& path) { return std::filesystem::create_directory(path); }},
      {"link", "a symbolic link",
       [&](const auto& path) {
         std::filesystem::create_symlink(good, path);
         return true;
       }},
      {"dangling", "a symbolic link",
       [&](const auto& path) {
         // The target does not exist, so a loader that followed the link would take this for a
         // first start.
         std::filesystem::create_symlink(folder.path() / "nothing", path);
         return true;
       }},
      // Only where the tests may make device nodes.
      {"device", "a device",
       [](const auto& path) {
         return ::mknod(path.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
       }},
  };
  for (const Case& c : cases) {
    const std::filesystem::path path = folder.path() / c.name;
    // A kind that cannot be made here, such as a device node without the privilege for it, is
    // skipped and does not fail the test.
    if (!c.make(path)) continue;
    const std::string error = error_of(load_or_create_secrets(path));
    EXPECT_NE(error.find(c.kind), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;

    // The program says so in one line and exits, with nothing made in its place.
    const auto [status, output] =
        run_server_program("--secrets " + path.string() + " --init-secrets");
    EXPECT_EQ(status, 1) << c.name << ": " << output;
    // The output is compared whole, so the program must print the loader's own error once, after
    // its name, and nothing else.
    EXPECT_EQ(output, "blockrise-server: " + error + "\n") << c.name;
    // symlink_status looks at the link itself. Following it would report the regular file behind
    // "link" and fail a correct refusal.
    EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
  }
}

TEST(Secrets, ANewTokenKeyTakesOverAndTheOthersAreKeptUntilRetired) {
  TempFolder folder;
  const std::filesystem::path file = folder.path() / "secrets.json";
  const Secrets first = std::get<Secrets>(load_or_create_secrets(file));
  ASSERT_EQ(first.token_keys.by_id.size(), 1u);
  EXPECT_NE(first.token_keys.by_id.at(first.token_keys.current), first.signing_key);

  const auto rotated = rotate_token_key(file);
  ASSERT_EQ(error_of(rotated), "");
  const auto read = load_or_create_secrets(file);
  ASSERT_EQ(error_of(read), "");
  const Secrets& after = std::get<Secrets>(read);
  // Key ids count upwards, and the new key becomes the current one while the old one stays under
  // its id.
  EXPECT_EQ(after.token_keys.current, first.token_keys.current + 1);
  EXPECT_EQ(after.token_keys.by_id.size(), 2u);
  EXPECT_EQ(after.token_keys.by_id.at(first.token_keys.current),
            first.token_keys.by_id.at(first.token_keys.current));
  EXPECT_EQ(after.signing_key, first.signing_key);
  EXPECT_EQ(after.redis_password, first.redis_password);
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  // Rotation writes the file again, so its mode is checked again and not just at creation.
  EXPECT_EQ(status.st_mode & 07777, 0600u);

  // A token of the first key still reads; retiring it ends that.
  const std::string token = sign_token(first.token_keys, new_player_id(), 1 << 30);
  EXPECT_TRUE(std::holds_alternative<Token>(read_token(after.token_keys, token, {})));
  // The current key signs new tokens, so retiring it is refused; it has to be rotated out first.
  EXPECT_NE(error_of(retire_token_key(file, after.token_keys.current)).find("current"),
            std::string::npos);
  EXPECT_NE(error_of(retire_token_key(file, 77)).find("no token key 77"), std::string::npos);
  ASSERT_EQ(error_of(retire_token_key(file, first.token_keys.current)), "");
  const Secrets retired = std::get<Secrets>(load_or_create_secrets(file));
  EXPECT_EQ(retired.token_keys.by_id.size(), 1u);
  EXPECT_EQ(retired.token_keys.current, after.token_keys.current);
  // With its key gone from the set, the token gets the same fault as one without a valid
  // signature.
  EXPECT_EQ(std::get<TokenFault>(read_token(retired.token_keys, token, {})), TokenFault::NotSigned);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "secrets.json.new"));
}

TEST(Secrets, AFileFromBeforeTokenKeysSignsTokensWithItsKeyAsKeyZero) {
  TempFolder folder;
  const std::filesystem::path file = folder.path() / "secrets.json";
  {
    // The inner block closes the stream, so the text is on disk before the file is loaded.
    std::ofstream out(file);
    out << R"({"signing_key":")" << std::string(64, 'a') << R"(","redis_password":"pw"})";
  }
  std::filesystem::permissions(
      file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const Secrets old = std::get<Secrets>(load_or_create_secrets(file));
  EXPECT_EQ(old.token_keys.current, kFirstFormatKeyId);
  EXPECT_EQ(old.token_keys.by_id.at(kFirstFormatKeyId), old.signing_key);

  ASSERT_EQ(error_of(rotate_token_key(file)), "");
  const Secrets rotated = std::get<Secrets>(load_or_create_secrets(file));
  // Rotation adds one to the current id, so 1 here means that the key of the old format had id 0.
  EXPECT_EQ(rotated.token_keys.current, 1u);
  EXPECT_EQ(rotated.token_keys.by_id.at(kFirstFormatKeyId), old.signing_key);
  // The signing key started out equal to key 0 but is not rotated with it.
  EXPECT_EQ(rotated.signing_key, old.signing_key);
}

TEST(Secrets, DamagedTokenKeysAreRefused) {
  TempFolder folder;
  const std::filesystem::path file = folder.path() / "secrets.json";
  // A well-formed key of 64 characters, so that each text below is refused for its own fault: a
  // missing field, an empty set, a current id not in the set (2 where only 1 exists), an id
  // written "01" or "x", a short key, or a value of the wrong type or sign.
  const std::string key = '"' + std::string(64, 'b') + '"';
  // The object is left open after the password; each text in the list completes it.
  const std::string start = R"({"signing_key":)" + key + R"(,"redis_password":"pw-in-file",)";
  for (const std::string& rest : std::vector<std::string>{
           R"("token_keys":{"1":)" + key + "}}",
           R"("token_key":1})",
           R"("token_keys":{},"token_key":0})",
           R"("token_keys":{"1":)" + key + R"(},"token_key":2})",
           R"("token_keys":{"01":)" + key + R"(},"token_key":1})",
           R"("token_keys":{"x":)" + key + R"(},"token_key":1})",
           R"("token_keys":{"1":"00"},"token_key":1})",
           R"("token_keys":{"1":)" + key + R"(},"token_key":-1})",
           R"("token_keys":{"1":)" + key + R"(},"token_key":"1"})",
           R"("token_keys":[)" + key + R"(],"token_key":0})",
       }) {
    std::filesystem::remove(file);
    std::ofstream(file) << start + rest;
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string error = error_of(load_or_create_secrets(file));
    EXPECT_NE(error.find("damaged"), std::string::npos) << rest << ": " << error;
    EXPECT_EQ(error.find("pw-in-file"), std::string::npos);
  }
}

}  // namespace
}  // namespace server::testing
