/*
 * Puts one scenario of setting damaged files aside to disk storage, to memory storage and to
 * memory storage with a page mirror. The shared helper writes, sets aside and moves the clock,
 * then reads the outcome through each View, so a mirror is held to the same contents as its
 * storage. The fixture's clock reads `now` at each call, so a change to `now` reaches a storage
 * already built.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/file_storage.h"
#include "platform/memory_storage.h"
#include "temp_dir.h"

namespace {

using Moved = platform::SetAsideResult::Status;
using Text = std::optional<std::string>;
// One place a storage keeps its files, read by name.
using View = std::function<Text(const std::string&)>;

// The view refers to the storage, which must outlive it. Every status but Ok becomes nullopt, so a
// missing file and a failed read look alike here.
View view_of(platform::Storage& storage) {
  return [&storage](const std::string& file) -> Text {
    const platform::ReadResult r = storage.read(file, 1024);
    return r.status == platform::ReadResult::Status::Ok ? Text(r.text) : std::nullopt;
  };
}

// Five copies in one second, then one with the clock set back a day: every
// copy gets a name of its own and the three newest stay, whatever their names.
void expect_copies_kept_apart(platform::Storage& storage, std::time_t& now,
                              const std::vector<View>& views) {
  EXPECT_EQ(storage.set_aside_stamped("mn6.json", "corrupt", 3).status, Moved::Missing);
  // Two near misses that the trimming to three must leave alone: a stamped copy of another kind,
  // and a name of the right kind without a stamp.
  ASSERT_TRUE(storage.write("mn6.json.unread-20200101-000000", "another kind"));
  ASSERT_TRUE(storage.write("mn6.json.corrupt-notes", "not a copy"));

  std::vector<std::string> names;
  for (const std::string text : {"1", "2", "3", "4", "5"}) {
    ASSERT_TRUE(storage.write("mn6.json", text));
    const platform::SetAsideResult aside = storage.set_aside_stamped("mn6.json", "corrupt", 3);
    ASSERT_EQ(aside.status, Moved::Moved);
    names.push_back(aside.name);
  }
  EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(mn6\.json\.corrupt-\d{8}-\d{6})")))
      << names[0];
  // `now` stands still in the loop, so the copies share one stamp: the second ends in -2, the
  // fifth in -5.
  for (std::size_t i = 1; i < names.size(); ++i)
    EXPECT_EQ(names[i], names[0] + "-" + std::to_string(i + 1));

  now -= 24 * 60 * 60;
  ASSERT_TRUE(storage.write("mn6.json", "6"));
  const platform::SetAsideResult back = storage.set_aside_stamped("mn6.json", "corrupt", 3);
  ASSERT_EQ(back.status, Moved::Moved);
  // The newest copy now sorts first by name, so trimming by name order would drop the wrong one.
  EXPECT_LT(back.name, names[0]);
  names.push_back(back.name);

  // In the order of making, as `names` is: with six made and three kept, "1", "2" and "3" are
  // gone.
  const std::vector<Text> want{std::nullopt, std::nullopt, std::nullopt, "4", "5", "6"};
  for (const View& view : views) {
    EXPECT_EQ(view("mn6.json"), std::nullopt);
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(view(names[i]), want[i]) << names[i];
    EXPECT_EQ(view("mn6.json.unread-20200101-000000"), "another kind");
    EXPECT_EQ(view("mn6.json.corrupt-notes"), "not a copy");
  }
}

// The page's localStorage, which may refuse every change.
class MapMirror : public platform::FileMirror {
 public:
  // A null text erases the file. A refusal returns before any change, so the map still shows the
  // last accepted state.
  bool store(const std::string& file, const std::string* text) override {
    if (refuse) return false;
    if (text == nullptr) {
      files.erase(file);
    } else {
      files[file] = *text;
    }
    return true;
  }
  bool append(const std::string& file, const std::string& text) override {
    if (refuse || !files.contains(file)) return false;
    files[file] += text;
    return true;
  }
  View view() const {
    return [this](const std::string& file) -> Text {
      const auto it = files.find(file);
      return it == files.end() ? std::nullopt : Text(it->second);
    };
  }
  std::map<std::string, std::string> files;
  bool refuse = false;
};

class SetAside : public ::testing::Test {
 protected:
  std::time_t now = 1'800'000'000;
  platform::WallClock clock = [this] { return now; };
};

TEST_F(SetAside, OnDiskEachCopyHasItsOwnNameAndTheThreeNewestStay) {
  TempDir dir;
  platform::FileStorage storage(dir.path(), clock);
  expect_copies_kept_apart(storage, now, {view_of(storage)});
}

TEST_F(SetAside, InMemoryEachCopyHasItsOwnNameAndTheThreeNewestStay) {
  platform::MemoryStorage storage(clock);
  expect_copies_kept_apart(storage, now, {view_of(storage)});
}

TEST_F(SetAside, ThePageKeepsEveryCopyTheCoreKeeps) {
  MapMirror page;
  platform::MemoryStorage storage(clock, &page);
  expect_copies_kept_apart(storage, now, {view_of(storage), page.view()});
}

TEST_F(SetAside, APageThatRefusesKeepsTheFileInPlace) {
  MapMirror page;
  platform::MemoryStorage storage(clock, &page);
  ASSERT_TRUE(storage.write("mn6.json", "damaged"));
  page.refuse = true;
  EXPECT_EQ(storage.set_aside_stamped("mn6.json", "corrupt", 3).status, Moved::Failed);
  EXPECT_EQ(view_of(storage)("mn6.json"), "damaged");
  // Comparing the whole map also proves that no half-made copy stayed on the page.
  EXPECT_EQ(page.files, (std::map<std::string, std::string>{{"mn6.json", "damaged"}}));
}

}  // namespace
