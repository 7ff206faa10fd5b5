/*
 * Runs FileStorage on real temporary folders and checks both its answers and what is left on disk.
 * Writes go through a temporary file and a final rename, so several tests list the folder
 * afterwards to catch leftovers or lost files. Reads take a size limit and report a status that
 * keeps an absent file apart from one that is too large or cannot be read. Setting aside renames a
 * file within the folder, and names that could lead out of it are refused by all three operations.
 */
#include "platform/file_storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

using platform::FileStorage;
using Status = platform::ReadResult::Status;

// The order of a directory listing is unspecified, hence the sort. Names with a leading dot are
// listed too, which is what makes leftover temporaries show up.
std::vector<std::string> names_in(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Ends the test program if the code under test blocks, rather than hang the run.
class Watchdog {
 public:
  // When ten seconds run out SIGALRM ends the process by default; the destructor cancels it. A
  // process has a single alarm, so two of these must not overlap.
  Watchdog() { ::alarm(10); }
  ~Watchdog() { ::alarm(0); }
};

TEST(FileStorage, WriteReplacesTheWholeFileAndLeavesNoTemporaryFile) {
  TempDir dir;
  FileStorage storage(dir.path());
  ASSERT_TRUE(storage.write("mn6.json", "a much longer first text"));
  // The second text is the shorter one, so a write over the old bytes would leave a tail of the
  // first behind.
  ASSERT_TRUE(storage.write("mn6.json", "short"));
  const platform::ReadResult r = storage.read("mn6.json", 1024);
  EXPECT_EQ(r.status, Status::Ok);
  EXPECT_EQ(r.text, "short");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"mn6.json"});
}

TEST(FileStorage, CreatesAMissingFolder) {
  TempDir dir;
  FileStorage storage(dir.path() / "deep" / "data");
  EXPECT_TRUE(storage.write("mn6.json", "{}"));
  EXPECT_EQ(storage.read("mn6.json", 10).text, "{}");
}

TEST(FileStorage, ReadTellsMissingTooLargeAndUnreadableApart) {
  TempDir dir;
  FileStorage storage(dir.path());
  EXPECT_EQ(storage.read("mn6.json", 10).status, Status::Missing);

  // The limit is inclusive: ten bytes are read with a limit of 10 and are too large for 9. Then no
  // text comes back, not even the first nine bytes.
  ASSERT_TRUE(storage.write("mn6.json", std::string(10, 'x')));
  EXPECT_EQ(storage.read("mn6.json", 10).status, Status::Ok);
  EXPECT_EQ(storage.read("mn6.json", 9).status, Status::TooLarge);
  EXPECT_TRUE(storage.read("mn6.json", 9).text.empty());

  std::filesystem::create_directory(dir.path() / "folder");
  EXPECT_EQ(storage.read("folder", 10).status, Status::Error);
}

TEST(FileStorage, FailedWriteLeavesNoTemporaryFile) {
  TempDir dir;
  FileStorage storage(dir.path());
  // A folder in the file's place makes the final rename fail.
  std::filesystem::create_directories(dir.path() / "mn6.json" / "inside");
  EXPECT_FALSE(storage.write("mn6.json", "{}"));
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"mn6.json"});
  // The folder in the way must survive the failed write with its content.
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "mn6.json" / "inside"));
}

// A plain file stands where a parent folder is needed, so the folder cannot be made. The read
// gives Error here, as Missing is kept for a file that is merely absent.
TEST(FileStorage, WriteFailsWhenTheFolderCannotExist) {
  TempDir dir;
  std::ofstream(dir.path() / "plain") << "x";
  FileStorage storage(dir.path() / "plain" / "data");
  EXPECT_FALSE(storage.write("mn6.json", "{}"));
  EXPECT_EQ(storage.read("mn6.json", 10).status, Status::Error);
}

TEST(FileStorage, RefusesNamesThatLeaveTheFolder) {
  TempDir dir;
  FileStorage storage(dir.path() / "data");
  // "x..y" has no separator and is refused for its two dots. The last name holds a null byte, and
  // its length is given because the string would otherwise end after the "a".
  const std::string names[] = {"",    ".",      "..",   "../mn6.json",
                               "a/b", "/tmp/x", "x..y", std::string("a\0b", 3)};
  for (const std::string& name : names) {
    EXPECT_FALSE(storage.write(name, "{}")) << name;
    EXPECT_EQ(storage.read(name, 10).status, Status::Error) << name;
    // Source and target are checked separately, each with a valid name on the other side.
    EXPECT_FALSE(storage.set_aside(name, "ok")) << name;
    EXPECT_FALSE(storage.set_aside("ok", name)) << name;
  }
  // None of the refused calls left a file in the data folder or beside it.
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"data"});
  EXPECT_TRUE(names_in(dir.path() / "data").empty());
}

TEST(FileStorage, SetAsideMovesTheFile) {
  TempDir dir;
  FileStorage storage(dir.path());
  // With no file to move, setting aside reports false.
  EXPECT_FALSE(storage.set_aside("mn6.json", "mn6.json.damaged"));
  ASSERT_TRUE(storage.write("mn6.json", "broken"));
  EXPECT_TRUE(storage.set_aside("mn6.json", "mn6.json.damaged"));
  EXPECT_EQ(storage.read("mn6.json", 10).status, Status::Missing);
  EXPECT_EQ(storage.read("mn6.json.damaged", 10).text, "broken");
  EXPECT_EQ(storage.location(), dir.path().string());
}

TEST(FileStorage, ReadsOnlyARegularFileAndSaysWhatElseIsThereWithoutWaiting) {
  TempDir dir;
  FileStorage storage(dir.path());
  // Opening a FIFO to read normally waits for a writer, and none comes here. A read that waited
  // would be ended by the watchdog below.
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.path() / "folder");
  ASSERT_TRUE(storage.write("target", "through the link"));
  std::filesystem::create_symlink("target", dir.path() / "link");

  const Watchdog watchdog;
  const platform::ReadResult fifo = storage.read("fifo", 10);
  EXPECT_EQ(fifo.status, Status::Error);
  EXPECT_EQ(fifo.why, "fifo is a FIFO, not a regular file");
  EXPECT_EQ(storage.read("folder", 10).why, "folder is a folder, not a regular file");
  // A link to a regular file is followed, so the kind that counts is that of the file it leads to.
  EXPECT_EQ(storage.read("link", 100).text, "through the link");
}

TEST(FileStorage, SetAsideMovesAFifoOrALinkItselfAndNotWhatItPointsTo) {
  TempDir dir;
  FileStorage storage(dir.path());
  ASSERT_EQ(::mkfifo((dir.path() / "mn6.json").c_str(), 0600), 0);
  const platform::SetAsideResult fifo = storage.set_aside_stamped("mn6.json", "unread", 3);
  ASSERT_EQ(fifo.status, platform::SetAsideResult::Status::Moved);
  // The new name is chosen by the storage and returned, so the test looks it up there instead of
  // building it.
  EXPECT_TRUE(std::filesystem::is_fifo(dir.path() / fifo.name));

  ASSERT_TRUE(storage.write("target", "kept"));
  // The name is free again only because the FIFO was moved away; otherwise creating the link would
  // throw.
  std::filesystem::create_symlink("target", dir.path() / "mn6.json");
  const platform::SetAsideResult link = storage.set_aside_stamped("mn6.json", "unread", 3);
  ASSERT_EQ(link.status, platform::SetAsideResult::Status::Moved);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / link.name));
  EXPECT_EQ(storage.read("target", 10).text, "kept");
  // symlink_status looks at the link itself and does not follow it to its target.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.path() / "mn6.json")));
}

TEST(FileStorage, TheFirstReadOfAFileRemovesOnlyItsOwnStaleTemporaries) {
  TempDir dir;
  // A stale temporary is a dot, the file's name, a dot and six letters or digits. These names each
  // miss that for mn6.json or leaderboard.json: five, seven or three characters at the end, a
  // dash, no leading dot, something after the six, or another file's name.
  const std::vector<std::string> others{
      ".mn6.json.Ab3xY",      ".mn6.json.Ab3xYz1",  ".mn6.json.Ab-xYz",      "mn6.json.Ab3xYz",
      ".mn6.json.Ab3xYz.bak", ".other.json.Ab3xYz", ".leaderboard.json.Q1w", "notes"};
  for (const std::string& name : others) std::ofstream(dir.path() / name) << "keep";
  std::ofstream(dir.path() / ".mn6.json.Ab3xYz") << "stale";
  std::ofstream(dir.path() / ".leaderboard.json.Q1w2E3") << "stale";
  // The names of this folder and this link fit the pattern, but neither is a regular file, so both
  // must stay.
  std::filesystem::create_directory(dir.path() / ".mn6.json.Dir123");
  std::filesystem::create_symlink("notes", dir.path() / ".mn6.json.Lnk123");

  FileStorage storage(dir.path());
  EXPECT_EQ(storage.read("mn6.json", 10).status, Status::Missing);
  // Reading mn6.json clears only its own temporaries; the leaderboard's goes with the first read
  // of leaderboard.json.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / ".leaderboard.json.Q1w2E3"));
  EXPECT_EQ(storage.read("leaderboard.json", 10).status, Status::Missing);

  std::vector<std::string> want = others;
  want.push_back(".mn6.json.Dir123");
  want.push_back(".mn6.json.Lnk123");
  std::sort(want.begin(), want.end());
  EXPECT_EQ(names_in(dir.path()), want);
}

}  // namespace
