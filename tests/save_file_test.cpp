/*
 * Checks how a game state gets into the save file and back, and what happens when the file is
 * damaged, unreadable or cannot be written. Most tests start from played(), load a variant of
 * base_file() over it and compare both the saved fields and the exact log lines, so that a field
 * kept from before can be told from one that was read. A GameData object remembers that its load
 * failed, so the tests about setting a file aside must load and save through the same object. The
 * last two go through the whole game by way of Harness.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "data/count_ceiling.h"
#include "data/game_data.h"
#include "data/globals.h"
#include "game_fixture.h"
#include "platform/file_storage.h"
#include "screen/logged_game.h"
#include "temp_dir.h"

namespace {

using data::GameData;
using data::Globals;
using nlohmann::json;
using Outcome = GameData::LoadOutcome;

// Keeps the lines in the order they came. Tests that load several files clear it in between, so
// that each comparison sees the lines of one step.
class RecordingLog : public platform::Log {
 public:
  void line(const std::string& text) override { lines.push_back(text); }
  std::vector<std::string> lines;
};

// Reads through to the disk but refuses every write (like a full disk) or every set-aside.
class Refusing : public platform::Storage {
 public:
  enum class What { Writes, SetAsides };
  // Holds a reference, so the wrapped storage must outlive this object.
  Refusing(platform::Storage& inner, What what) : inner_(inner), what_(what) {}
  platform::ReadResult read(const std::string& file, std::size_t max_bytes) override {
    return inner_.read(file, max_bytes);
  }
  bool write(const std::string& file, const std::string& text) override {
    // The refusal is tested first, so a refused write never reaches the inner storage and the file
    // on disk stays as it was.
    return what_ != What::Writes && inner_.write(file, text);
  }
  bool append(const std::string& file, const std::string& text) override {
    return what_ != What::Writes && inner_.append(file, text);
  }
  bool set_aside(const std::string& file, const std::string& new_name) override {
    return what_ != What::SetAsides && inner_.set_aside(file, new_name);
  }
  platform::SetAsideResult set_aside_stamped(const std::string& file, const std::string& label,
                                             std::size_t keep) override {
    // An empty result is how this storage reports that nothing was moved, and the game must then
    // leave the old file alone.
    if (what_ == What::SetAsides) return {};
    return inner_.set_aside_stamped(file, label, keep);
  }
  std::string location() const override { return inner_.location(); }

 private:
  platform::Storage& inner_;
  What what_;
};

// Must match the loader's message letter for letter, as the logs are compared as whole strings.
// The same goes for bad().
std::string lacks(const std::string& key) {
  return "Saved data lacks \"" + key + "\"; kept its value";
}
std::string bad(const std::string& key) {
  return "Saved data has a bad \"" + key + "\"; kept its value";
}

// The order counts: the expected log lines are built from it, the writer must emit its members in
// it, and file_cases() removes "score" by its place, index 2.
const std::vector<std::string> kKeys{"sound",      "myLevel",    "score",   "bestScore",
                                     "myDiamonds", "LanesArray", "maxOcta", "myScoreMultiplier",
                                     "gameover",   "numbers",    "day",     "month"};

// A game in progress, unlike every file below, so that a kept field shows.
Globals played() {
  Globals g;
  g.sound = 0;
  g.myLevel = "C";
  g.score = 1234;
  g.bestScore = 5000;
  g.myDiamonds = 77;
  // The indices are lane and row, both from 1, and then the part of the cell: 0 and 1 hold its
  // coordinates, 2 the block id.
  g.LanesArray[1][1][2] = 21;
  g.LanesArray[4][3][2] = 5;
  g.maxOcta = 23;
  g.myScoreMultiplier = 10;
  g.gameover = 0;
  g.numbers = {11, 12, 13, 14, 15, 16};
  g.day = 14;
  g.month = 6;
  return g;
}

json board_json() {
  json lanes = json::array();
  // Seven lanes of nine rows: the five by seven playing cells with a border one cell wide, whose
  // cells are all zeros. Playing cells lie 92 apart, so lane 5, row 7 has x = 61 + 4 * 92 = 429
  // and y = 80 + 6 * 92 = 632.
  for (int lane = 0; lane < 7; ++lane) {
    json cells = json::array();
    for (int row = 0; row < 9; ++row) {
      const bool playing = lane >= 1 && lane <= 5 && row >= 1 && row <= 7;
      cells.push_back(playing ? json{61 + 92 * (lane - 1), 80 + 92 * (row - 1), 0} : json{0, 0, 0});
    }
    lanes.push_back(cells);
  }
  lanes[2][1][2] = 13;
  lanes[2][2][2] = 7;
  // 260 is the highest id the loader takes; the cases with 261 below are refused.
  lanes[5][1][2] = 260;
  return lanes;
}

// Has to agree with as_base(), which states the same values as fields. A change to one needs the
// same change in the other.
json base_file() {
  return {{"sound", 1},        {"myLevel", "B"},
          {"score", 999},      {"bestScore", 2000},
          {"myDiamonds", 350}, {"LanesArray", board_json()},
          {"maxOcta", 13},     {"myScoreMultiplier", 5},
          {"gameover", 1},     {"numbers", {3, 4, 5, 6, 7, 8}},
          {"day", 31},         {"month", 12}};
}

// What played() turns into when base_file() loads.
void as_base(Globals& g) {
  g.sound = 1;
  g.myLevel = "B";
  g.score = 999;
  g.bestScore = 2000;
  g.myDiamonds = 350;
  // Clears the board first, or the blocks from played() in lanes 1 and 4 would stay in the
  // expected state.
  g.LanesArray = data::empty_board();
  g.LanesArray[2][1][2] = 13;
  g.LanesArray[2][2][2] = 7;
  g.LanesArray[5][1][2] = 260;
  g.maxOcta = 13;
  g.myScoreMultiplier = 5;
  g.gameover = 1;
  g.numbers = {3, 4, 5, 6, 7, 8};
  g.day = 31;
  g.month = 12;
}

std::string edited(const std::function<void(json&)>& edit) {
  json j = base_file();
  edit(j);
  return j.dump();
}

// Every number of the value written with a fraction part.
json as_floats(const json& v) {
  // Goes down through nested arrays, so the board is converted to its last cell. Text passes
  // unchanged, which lets the caller use this on "myLevel" as well.
  if (v.is_array()) {
    json out = json::array();
    for (const json& e : v) out.push_back(as_floats(e));
    return out;
  }
  return v.is_number() ? json(v.get<double>()) : v;
}

// Covers the twelve members of the file and nothing else. State that is not saved, such as
// comboCounter, has to be compared by the test itself.
void expect_saved_fields_eq(const Globals& got, const Globals& want) {
  EXPECT_EQ(got.sound, want.sound);
  EXPECT_EQ(got.myLevel, want.myLevel);
  EXPECT_EQ(got.score, want.score);
  EXPECT_EQ(got.bestScore, want.bestScore);
  EXPECT_EQ(got.myDiamonds, want.myDiamonds);
  EXPECT_TRUE(got.LanesArray == want.LanesArray);
  EXPECT_EQ(got.maxOcta, want.maxOcta);
  EXPECT_EQ(got.myScoreMultiplier, want.myScoreMultiplier);
  EXPECT_EQ(got.gameover, want.gameover);
  EXPECT_EQ(got.numbers, want.numbers);
  EXPECT_EQ(got.day, want.day);
  EXPECT_EQ(got.month, want.month);
}

void write_file(const std::filesystem::path& dir, const std::string& text) {
  // Written past the storage under test. The temporary stream closes at the end of the statement,
  // so the text is on disk before the caller loads it.
  std::ofstream(dir / GameData::kFileName, std::ios::binary) << text;
}

struct FileCase {
  const char* name;
  std::string text;
  Outcome outcome;
  std::vector<std::string> log;
  std::function<void(Globals&)> expect;  // turns played() into the loaded state
};

void no_change(Globals&) {}

std::vector<FileCase> file_cases() {
  const std::string base = base_file().dump();
  std::vector<std::string> all_lack;
  std::vector<std::string> all_bad;
  for (const std::string& k : kKeys) {
    all_lack.push_back(lacks(k));
    all_bad.push_back(bad(k));
  }
  std::vector<std::string> all_lack_but_score = all_lack;
  // Index 2 in kKeys is "score", the one member the "only a score" case does have.
  all_lack_but_score.erase(all_lack_but_score.begin() + 2);
  // Blanks after the closing brace are valid JSON, so nothing but the length can make the loader
  // refuse this text. The one below is padded to exactly kMaxBytes and must load.
  const std::string over_limit = base + std::string(GameData::kMaxBytes, ' ');
  const std::string at_limit = base + std::string(GameData::kMaxBytes - base.size(), ' ');

  // Two kinds of damage are kept apart. Text that is no JSON object, or is too long, is Corrupted
  // and changes nothing. An object always loads, and each member that is absent or of a wrong type
  // costs one log line and keeps its field, even when that is true of all twelve.
  return {
      {"valid", base, Outcome::Loaded, {}, as_base},
      {"whole numbers with a fraction part",
       edited([](json& j) {
         for (const std::string& k : kKeys) j[k] = as_floats(j[k]);
       }),
       Outcome::Loaded,
       {},
       as_base},
      {"multiplier as text",
       edited([](json& j) {
         j["myLevel"] = "C";
         j["myScoreMultiplier"] = "10";
       }),
       Outcome::Loaded,
       {},
       [](Globals& g) {
         as_base(g);
         g.myLevel = "C";
         g.myScoreMultiplier = 10;
       }},
      {"extra members",
       edited([](json& j) {
         // Unknown members are ignored without a log line. "Score" shows that keys are matched by
         // case: its text value must not touch the score.
         j["extra"] = 1;
         j["LanesArray2"] = json::array();
         j["Score"] = "x";
       }),
       Outcome::Loaded,
       {},
       as_base},
      {"array", "[1, 2, 3]", Outcome::Corrupted, {"Corrupted data!"}, no_change},
      {"number", "42", Outcome::Corrupted, {"Corrupted data!"}, no_change},
      {"string", "\"mn6\"", Outcome::Corrupted, {"Corrupted data!"}, no_change},
      {"null", "null", Outcome::Corrupted, {"Corrupted data!"}, no_change},
      {"empty", "", Outcome::Corrupted, {"Corrupted data!"}, no_change},
      {"truncated",
       base.substr(0, base.size() / 2),
       Outcome::Corrupted,
       {"Corrupted data!"},
       no_change},
      {"not UTF-8", "{\"myLevel\": \"\xff\"}", Outcome::Corrupted, {"Corrupted data!"}, no_change},
      {"larger than 1 MiB", over_limit, Outcome::Corrupted, {"Corrupted data!"}, no_change},
      {"exactly 1 MiB", at_limit, Outcome::Loaded, {}, as_base},
      {"no members", "{}", Outcome::Loaded, all_lack, no_change},
      {"only a score", "{\"score\": 5}", Outcome::Loaded, all_lack_but_score,
       [](Globals& g) { g.score = 5; }},
      {"every member of another type",
       R"({"sound": true, "myLevel": 2, "score": "999", "bestScore": null, "myDiamonds": [350],
           "LanesArray": {}, "maxOcta": "13", "myScoreMultiplier": false, "gameover": "1",
           "numbers": "3,4,5,6,7,8", "day": {}, "month": "12"})",
       Outcome::Loaded, all_bad, no_change},
  };
}

class SaveFile : public ::testing::Test {
 protected:
  // The order of these members matters: the storage needs the folder's path, and game_data refers
  // to the storage and the log, which must exist before it and be destroyed after it.
  TempDir dir;
  platform::FileStorage storage{dir.path()};
  RecordingLog log;
  GameData game_data{storage, log};
};

TEST_F(SaveFile, EachFileLoadsToItsStateAndLogsItsLines) {
  for (const FileCase& c : file_cases()) {
    SCOPED_TRACE(c.name);
    write_file(dir.path(), c.text);
    log.lines.clear();
    Globals g = played();
    // Starts from the same state as g, so whatever c.expect leaves alone is expected to be kept.
    Globals want = played();
    c.expect(want);
    EXPECT_EQ(game_data.load_game(g), c.outcome);
    expect_saved_fields_eq(g, want);
    EXPECT_EQ(log.lines, c.log);
  }
}

// Puts a value back from played() after as_base(), for the one key that was spoilt.
void keep_field(const std::string& key, Globals& g) {
  const Globals before = played();
  if (key == "sound") g.sound = before.sound;
  if (key == "myLevel") g.myLevel = before.myLevel;
  if (key == "score") g.score = before.score;
  if (key == "bestScore") g.bestScore = before.bestScore;
  if (key == "myDiamonds") g.myDiamonds = before.myDiamonds;
  if (key == "LanesArray") g.LanesArray = before.LanesArray;
  if (key == "maxOcta") g.maxOcta = before.maxOcta;
  if (key == "myScoreMultiplier") g.myScoreMultiplier = before.myScoreMultiplier;
  if (key == "gameover") g.gameover = before.gameover;
  if (key == "numbers") g.numbers = before.numbers;
  if (key == "day") g.day = before.day;
  if (key == "month") g.month = before.month;
}

struct BadMember {
  const char* name;
  std::string key;
  std::function<void(json&)> spoil;  // applied to the member's value
};

std::function<void(json&)> set_to(json v) {
  // The value is captured by copy, since the argument is gone long before the test calls the
  // returned function.
  return [v](json& member) { member = v; };
}

TEST_F(SaveFile, AnImpossibleMemberKeepsItsFieldAndNamesTheKey) {
  // Many cases sit one step outside what is allowed: 261 after the last id 260, day 32, month 13,
  // one past the count ceiling. 1e19 is a whole number, but it lies above the largest int64, about
  // 9.22e18.
  const BadMember cases[] = {
      {"sound 2", "sound", set_to(2)},
      {"sound -1", "sound", set_to(-1)},
      {"lower-case tier", "myLevel", set_to("a")},
      {"two letters", "myLevel", set_to("AA")},
      {"empty tier", "myLevel", set_to("")},
      {"letter past Z", "myLevel", set_to("[")},
      {"negative score", "score", set_to(-1)},
      {"score with a fraction", "score", set_to(1.5)},
      {"score past int64", "score", set_to(1e19)},
      {"score far past int64", "score", set_to(18446744073709551615ull)},
      {"negative best score", "bestScore", set_to(-100)},
      {"negative balance", "myDiamonds", set_to(-1)},
      {"score past the ceiling", "score", set_to(data::kCountCeiling + 1)},
      {"best score past the ceiling", "bestScore", set_to(data::kCountCeiling + 1)},
      {"balance past the ceiling", "myDiamonds", set_to(data::kCountCeiling + 1)},
      {"balance at the largest int64", "myDiamonds", set_to(9223372036854775807ll)},
      {"maxOcta 261", "maxOcta", set_to(261)},
      {"maxOcta -1", "maxOcta", set_to(-1)},
      {"maxOcta 2.5", "maxOcta", set_to(2.5)},
      {"multiplier 7", "myScoreMultiplier", set_to(7)},
      {"multiplier \"7\"", "myScoreMultiplier", set_to("7")},
      {"multiplier 0", "myScoreMultiplier", set_to(0)},
      {"multiplier 130", "myScoreMultiplier", set_to(130)},
      {"multiplier \"5.0\"", "myScoreMultiplier", set_to("5.0")},
      {"multiplier \" 5\"", "myScoreMultiplier", set_to(" 5")},
      {"multiplier \"\"", "myScoreMultiplier", set_to("")},
      {"multiplier \"-5\"", "myScoreMultiplier", set_to("-5")},
      {"multiplier of many digits", "myScoreMultiplier", set_to("99999999999999999999")},
      {"gameover 2", "gameover", set_to(2)},
      {"spawn id 0", "numbers", set_to({0, 3, 4, 5, 6, 7})},
      {"spawn id 261", "numbers", set_to({2, 3, 4, 5, 6, 261})},
      {"five spawn ids", "numbers", set_to({2, 3, 4, 5, 6})},
      {"seven spawn ids", "numbers", set_to({2, 3, 4, 5, 6, 7, 8})},
      {"spawn id 2.5", "numbers", set_to({2.5, 3, 4, 5, 6, 7})},
      {"day 0", "day", set_to(0)},
      {"day 32", "day", set_to(32)},
      {"month 0", "month", set_to(0)},
      {"month 13", "month", set_to(13)},
      {"six lanes", "LanesArray", [](json& b) { b.erase(6); }},
      {"eight lanes", "LanesArray", [](json& b) { b.push_back(b[0]); }},
      {"lane of eight rows", "LanesArray", [](json& b) { b[3].erase(8); }},
      {"cell of two numbers", "LanesArray",
       [](json& b) {
         b[3][4] = {245, 356};
       }},
      {"cell of four numbers", "LanesArray", [](json& b) { b[3][4].push_back(1); }},
      {"cell not an array", "LanesArray", [](json& b) { b[3][4] = 5; }},
      {"block id 261", "LanesArray", [](json& b) { b[3][4][2] = 261; }},
      {"block id -1", "LanesArray", [](json& b) { b[3][4][2] = -1; }},
      {"block id 2.5", "LanesArray", [](json& b) { b[3][4][2] = 2.5; }},
      {"block id as text", "LanesArray", [](json& b) { b[3][4][2] = "3"; }},
      {"x as text", "LanesArray", [](json& b) { b[3][4][0] = "245"; }},
      {"x past int", "LanesArray", [](json& b) { b[3][4][0] = 1e12; }},
      {"block on the border lane", "LanesArray", [](json& b) { b[0][3][2] = 4; }},
      {"block on the border row", "LanesArray", [](json& b) { b[2][8][2] = 4; }},
      {"coordinates on the border", "LanesArray",
       [](json& b) {
         // 521 is 61 + 5 * 92, the x that the formula of the playing cells would give for lane 6.
         // Border cells must hold zeros all the same.
         b[6][0] = {521, 0, 0};
       }},
  };
  for (const BadMember& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(dir.path(), edited([&](json& j) { c.spoil(j[c.key]); }));
    log.lines.clear();
    Globals g = played();
    Globals want = played();
    as_base(want);
    // One bad member does not spoil the load: the other eleven fields take the values of the file,
    // and this one keeps what played() gave it.
    keep_field(c.key, want);
    EXPECT_EQ(game_data.load_game(g), Outcome::Loaded);
    expect_saved_fields_eq(g, want);
    // Comparing the whole list also shows that no other key was complained about.
    EXPECT_EQ(log.lines, std::vector<std::string>{bad(c.key)});
  }
}

TEST_F(SaveFile, NoFileResetsTheTotalsAndKeepsBoardSpawnSetAndGiftDate) {
  Globals g = played();
  // played() has 0 here, which is also the value after the reset, so without this line the reset
  // of gameover would not show.
  g.gameover = 1;
  Globals want = played();
  // Eight fields go back to their start values. The board, the spawn set, the day and the month
  // are not in this list and stay as played() left them.
  want.sound = 1;
  want.myLevel = "A";
  want.score = 0;
  want.bestScore = 0;
  want.myDiamonds = 0;
  want.maxOcta = 0;
  want.myScoreMultiplier = 1;
  want.gameover = 0;
  EXPECT_EQ(game_data.load_game(g), Outcome::NoFile);
  expect_saved_fields_eq(g, want);
  EXPECT_EQ(log.lines, std::vector<std::string>{"No saved data!"});
}

TEST_F(SaveFile, FreshInstallPlaysFromTheDefaults) {
  Globals g;
  EXPECT_EQ(game_data.load_game(g), Outcome::NoFile);
  // The values that a missing file resets to must be the same as those of a new Globals.
  expect_saved_fields_eq(g, Globals{});
  EXPECT_EQ(g.numbers, (std::array<int, 6>{2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(g.LanesArray[3][4][2], 0);
}

TEST_F(SaveFile, UnreadableFileChangesNothing) {
  // A folder in the file's place cannot be read by any user, root included, whatever its
  // permissions are.
  std::filesystem::create_directory(dir.path() / GameData::kFileName);
  Globals g = played();
  EXPECT_EQ(game_data.load_game(g), Outcome::Unreadable);
  expect_saved_fields_eq(g, played());
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Could not read saved data!",
                                                 "mn6.json is a folder, not a regular file"}));
}

// The outcome and the kind go together: a Corrupted file gets "corrupt" in the name of its copy,
// an Unreadable one "unread".
struct Unloaded {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;  // puts it in the file's place
  Outcome outcome;
  const char* kind;
  std::filesystem::file_type type;  // of the copy
  std::string text;                 // of the copy, when it is a regular file
};

std::vector<Unloaded> unloaded_cases() {
  const std::string damaged = "{\"score\": 12, \"myLe";
  const std::string huge = base_file().dump() + std::string(GameData::kMaxBytes, ' ');
  using Type = std::filesystem::file_type;
  // The lambdas copy the texts they write, because they run after this function has returned. The
  // FIFO has no writer, so a loader that simply opened it for reading would wait without end; it
  // has to look at the type of the file first.
  std::vector<Unloaded> cases{
      {"corrupted", [=](const auto& p) { std::ofstream(p, std::ios::binary) << damaged; },
       Outcome::Corrupted, "corrupt", Type::regular, damaged},
      {"too large", [=](const auto& p) { std::ofstream(p, std::ios::binary) << huge; },
       Outcome::Corrupted, "corrupt", Type::regular, huge},
      {"a FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       Outcome::Unreadable, "unread", Type::fifo, ""},
      {"a folder", [](const auto& p) { std::filesystem::create_directory(p); }, Outcome::Unreadable,
       "unread", Type::directory, ""},
  };
  // Root reads a file whatever its permissions say; the cases above stand in for it then.
  if (::geteuid() != 0) {
    const std::string saved = base_file().dump();
    cases.push_back({"not readable",
                     [=](const auto& p) {
                       // The text has to be written before the permissions go, as the file could
                       // not be opened afterwards.
                       std::ofstream(p, std::ios::binary) << saved;
                       std::filesystem::permissions(p, std::filesystem::perms::none);
                     },
                     Outcome::Unreadable, "unread", Type::regular, saved});
  }
  return cases;
}

TEST(SaveFileNotLoaded, StaysInPlaceUntilTheFirstSaveMovesItAsideUnderANameOfItsOwn) {
  for (const Unloaded& c : unloaded_cases()) {
    SCOPED_TRACE(c.name);
    // Everything is made anew for each case: the folder must hold just this one file, and
    // game_data must not carry over the failed load of the case before.
    TempDir dir;
    platform::FileStorage storage(dir.path());
    RecordingLog log;
    GameData game_data(storage, log);
    c.make(dir.path() / GameData::kFileName);
    Globals g = played();
    EXPECT_EQ(game_data.load_game(g), c.outcome);
    // Loading alone moves nothing. symlink_status() looks at the entry without opening it, so it
    // works for the FIFO and the unreadable file too.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir.path() / "mn6.json")));

    log.lines.clear();
    ASSERT_TRUE(game_data.save_game(g));
    // By now the file is the game's own save. Were it moved again, two copies would be found
    // below.
    ASSERT_TRUE(game_data.save_game(g));  // the second save has nothing to move
    std::vector<std::string> copies;
    // Counts every name except that of the save, so a temporary file left behind by the writer
    // would fail the test as well.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (name != GameData::kFileName) copies.push_back(name);
    }
    ASSERT_EQ(copies.size(), 1u);
    const std::filesystem::path copy = dir.path() / copies[0];
    // The name is the file's own, then the kind, then eight digits and six, as in
    // mn6.json.corrupt-20270305-101500.
    EXPECT_TRUE(std::regex_match(
        copies[0], std::regex(std::string(R"(mn6\.json\.)") + c.kind + R"(-\d{8}-\d{6})")))
        << copies[0];
    EXPECT_EQ(log.lines, std::vector<std::string>{"Saved data kept aside as " + copies[0]});
    EXPECT_EQ(std::filesystem::symlink_status(copy).type(), c.type);
    if (c.type == std::filesystem::file_type::regular) {
      // The copy of the unreadable file has kept its lack of permissions, so reading has to be
      // allowed before the text can be compared.
      std::filesystem::permissions(copy, std::filesystem::perms::owner_read);
      EXPECT_TRUE(file_text(copy) == c.text);
    }

    log.lines.clear();
    Globals reloaded;
    EXPECT_EQ(game_data.load_game(reloaded), Outcome::Loaded);
    expect_saved_fields_eq(reloaded, played());
    EXPECT_TRUE(log.lines.empty());
  }
}

TEST(SaveFileNotLoaded, IsNotSavedOverWhenItCannotBeSetAside) {
  TempDir dir;
  platform::FileStorage disk(dir.path());
  Refusing storage(disk, Refusing::What::SetAsides);
  RecordingLog log;
  GameData game_data(storage, log);
  const std::string damaged = "{\"score\": 12, \"myLe";
  write_file(dir.path(), damaged);
  Globals g = played();
  ASSERT_EQ(game_data.load_game(g), Outcome::Corrupted);

  log.lines.clear();
  // Both ways of saving must refuse, each with a log line of its own, and must go on refusing
  // while the damaged file is in place.
  EXPECT_FALSE(game_data.save_game(g));
  EXPECT_FALSE(game_data.save_and_reload(g));
  const std::string refused =
      "Could not set mn6.json aside; not saving over saved data the game could not load";
  EXPECT_EQ(log.lines, (std::vector<std::string>{refused, refused}));
  EXPECT_EQ(file_text(dir.path() / GameData::kFileName), damaged);
  // The refused save_and_reload() must not load either, so the game in memory stays as it was.
  expect_saved_fields_eq(g, played());
}

TEST(SaveFileNotLoaded, GoneBeforeTheSaveLeavesNothingToMove) {
  TempDir dir;
  platform::FileStorage storage(dir.path());
  RecordingLog log;
  GameData game_data(storage, log);
  write_file(dir.path(), "[");
  Globals g = played();
  ASSERT_EQ(game_data.load_game(g), Outcome::Corrupted);
  std::filesystem::remove(dir.path() / GameData::kFileName);

  log.lines.clear();
  // That there is nothing left to move is no failure: the save goes through, and no line about a
  // copy is logged.
  EXPECT_TRUE(game_data.save_game(g));
  EXPECT_TRUE(log.lines.empty());
  Globals reloaded;
  EXPECT_EQ(game_data.load_game(reloaded), Outcome::Loaded);
  expect_saved_fields_eq(reloaded, played());
}

TEST_F(SaveFile, SaveThenLoadLeavesEverySavedFieldUnchanged) {
  Globals g = played();
  // These counts need more than 32 bits, so a narrower type anywhere on the way out or back would
  // change them.
  g.score = 9999999999999;
  g.bestScore = 9999999999999;
  g.myDiamonds = 1234567890123;
  g.LanesArray[5][7][2] = 260;
  g.gameover = 1;
  // Neither of these two is in the file, so the reload has to leave them as they are in memory.
  g.FocusLaneRow = {{2, 3}, {2, 3}};
  g.comboCounter = 3;
  const Globals before = g;

  EXPECT_TRUE(game_data.save_and_reload(g));
  expect_saved_fields_eq(g, before);
  EXPECT_EQ(g.FocusLaneRow, before.FocusLaneRow);
  EXPECT_EQ(g.comboCounter, 3);
  EXPECT_TRUE(log.lines.empty());

  // g would look right even if the reload had read nothing. A new state filled from the disk shows
  // that the file really holds the values.
  Globals fresh;
  EXPECT_EQ(game_data.load_game(fresh), Outcome::Loaded);
  expect_saved_fields_eq(fresh, before);
}

TEST_F(SaveFile, WriterEmitsTheTwelveMembersInOrder) {
  ASSERT_TRUE(game_data.save_game(played()));
  const platform::ReadResult file = storage.read(GameData::kFileName, GameData::kMaxBytes);
  ASSERT_EQ(file.status, platform::ReadResult::Status::Ok);
  // ordered_json keeps the members as the file has them. Plain json sorts its keys and would hide
  // a wrong order.
  const auto j = nlohmann::ordered_json::parse(file.text);
  std::vector<std::string> keys;
  for (const auto& [key, value] : j.items()) keys.push_back(key);
  EXPECT_EQ(keys, kKeys);
  // A border corner, then the first and the last playing cell: 429 and 632 are 61 + 4 * 92 and 80
  // + 6 * 92.
  EXPECT_EQ(j["LanesArray"][0][0], json({0, 0, 0}));
  EXPECT_EQ(j["LanesArray"][1][1], json({61, 80, 21}));
  EXPECT_EQ(j["LanesArray"][5][7], json({429, 632, 0}));
  EXPECT_EQ(j["numbers"], json({11, 12, 13, 14, 15, 16}));
}

TEST_F(SaveFile, FailedWriteKeepsTheOldFileAndTheStateInMemory) {
  const Globals saved = played();
  ASSERT_TRUE(game_data.save_game(saved));

  // Wraps the storage that already holds the good save, so this writer fails while that file is
  // still there to be checked.
  Refusing full_disk(storage, Refusing::What::Writes);
  GameData failing(full_disk, log);
  Globals g = saved;
  // Differs from the saved state, so if the failed save were followed by a reload, the old values
  // would come back and show.
  g.score = 4321;
  g.LanesArray[2][1][2] = 9;
  const Globals in_memory = g;

  EXPECT_FALSE(failing.save_and_reload(g));
  EXPECT_EQ(log.lines, std::vector<std::string>{"Could not save data!"});
  expect_saved_fields_eq(g, in_memory);

  Globals from_disk;
  EXPECT_EQ(game_data.load_game(from_disk), Outcome::Loaded);
  expect_saved_fields_eq(from_disk, saved);
}

TEST_F(SaveFile, TextLoaderRefusesOversizedText) {
  Globals g = played();
  const std::string text = base_file().dump() + std::string(GameData::kMaxBytes, ' ');
  // load_from_text() has to check the length by itself, because this text never passes through a
  // storage read with its limit on bytes.
  EXPECT_EQ(game_data.load_from_text(text, g), Outcome::Corrupted);
  expect_saved_fields_eq(g, played());
  EXPECT_EQ(log.lines, std::vector<std::string>{"Corrupted data!"});
}

TEST_F(SaveFile, DeeplyNestedTextDoesNotCrash) {
  Globals g = played();
  // 400000 bytes, well under the limit of 1 MiB, so the length check does not turn it away first.
  // Code that went down one call per bracket could run out of stack here.
  const std::string text = std::string(200000, '[') + std::string(200000, ']');
  EXPECT_EQ(game_data.load_from_text(text, g), Outcome::Corrupted);
  const std::string inside =
      "{\"score\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  // The outer value is an object, so the load succeeds. The nested array is merely a score of the
  // wrong type, and the field keeps its value.
  EXPECT_EQ(game_data.load_from_text(inside, g), Outcome::Loaded);
  EXPECT_EQ(g.score, played().score);
}

TEST(SaveFileInPlay, TheFirstTurnKeepsADamagedSaveAsideAndSavesOneThatLoads) {
  Harness h;
  const std::string damaged = "{\"score\": 12, \"myLe";
  h.write_save(damaged);
  h.launch();
  h.advance(9.5);
  h.tap("Button_start");
  h.advance(0.5);
  // Launching the game and pressing start write nothing over the damaged file; that waits for the
  // first turn.
  EXPECT_EQ(file_text(h.save_path()), damaged);
  // Empties the log, so that the lines counted below come from the turn alone.
  h.recorder().take_log();

  h.tap("btn_lane2");  // the tutorial's first shot
  h.advance(3);
  std::vector<std::string> copies;
  for (const auto& entry : std::filesystem::directory_iterator(h.dir())) {
    const std::string name = entry.path().filename().string();
    // The game also writes its log file into this folder, so two names are expected there and
    // anything else counts as a copy.
    if (name != GameData::kFileName && name != screen::LoggedGame::kFileName)
      copies.push_back(name);
  }
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(file_text(h.dir() / copies[0]), damaged);
  std::vector<std::string> naming;
  for (const std::string& line : h.recorder().take_log())
    if (line.find(copies[0]) != std::string::npos) naming.push_back(line);
  EXPECT_EQ(naming.size(), 1u);

  RecordingLog log;
  platform::FileStorage disk(h.dir());
  Globals g;
  EXPECT_EQ(GameData(disk, log).load_game(g), Outcome::Loaded);
  // The message is built only when the check fails, so lines[0] is not touched while the list is
  // empty.
  EXPECT_TRUE(log.lines.empty()) << log.lines[0];
  EXPECT_EQ(g.LanesArray[2][1][2], 2);  // the shot, saved
}

TEST(SaveFileInPlay, CountsAtTheCeilingStayThereThroughAMergeAndLoadAgain) {
  Harness h;
  SaveSpec save;
  save.score = data::kCountCeiling;
  save.best = data::kCountCeiling;
  save.diamonds = data::kCountCeiling;
  // board counts lanes from 0, so this is lane 2, with id 4 in its first row. cell() below counts
  // from 1.
  save.board[1] = {4, 0, 0, 0, 0, 0, 0};
  start_game(h, save, 2);  // 8A under an 8A
  h.tap("btn_lane2");
  h.advance(3);
  // Two blocks of id 4 became one of id 5. This shows that the merge took place, so the score
  // stayed still because of the ceiling and not for want of points.
  EXPECT_EQ(cell(h, 2, 1), 5);
  EXPECT_EQ(h.g().score, data::kCountCeiling);
  EXPECT_EQ(h.g().bestScore, data::kCountCeiling);

  RecordingLog log;
  platform::FileStorage disk(h.dir());
  Globals g;
  // A count even one past the ceiling would be refused on loading and logged as bad, so a load
  // without log lines shows that the game stopped exactly in time.
  EXPECT_EQ(GameData(disk, log).load_game(g), Outcome::Loaded);
  EXPECT_TRUE(log.lines.empty()) << log.lines[0];
  EXPECT_EQ(g.score, data::kCountCeiling);
  EXPECT_EQ(g.bestScore, data::kCountCeiling);
  EXPECT_EQ(g.myDiamonds, data::kCountCeiling);
}

}  // namespace
