// Recorded play, replayed: every driver answer and every save of a few
// hundred scripted sessions and autoplay runs, as the game gave them when the
// corpus was recorded. An answer may gain members (the driver's contract
// allows additions); nothing recorded may change or go. After a change of
// behaviour that is meant, record anew:
//   BLOCKRISE_RECORD_CORPUS=1 build/debug/blockrise_tests --gtest_filter='RegressionCorpus.*'
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/driver/autoplay.h"
#include "app/driver/scripted_app.h"
#include "data/catalogue.h"
#include "data/game_data.h"
#include "game_fixture.h"
#include "platform/memory_storage.h"

namespace {

using nlohmann::json;

// The session and run counts are compared with the corpus before anything is replayed, so changing
// either means recording anew. kCommandsPerSession matters only while recording, since a check
// takes its commands from the file.
constexpr int kSessions = 240;
constexpr int kCommandsPerSession = 90;
constexpr int kAutoplayRuns = 40;
// Not stored in the corpus: a check plays this many turns again from the recorded seed, so another
// value here would fail runs that have not changed.
constexpr std::int64_t kAutoplayTurns = 300;
constexpr platform::Date kDate{2027, 3, 5};

std::string corpus_path(const char* name) {
  return std::string(BLOCKRISE_TEST_DATA) + "/corpus/" + name;
}

// Only the exact value "1" records. Anything else, "true" and "0" included, leaves the tests
// checking.
bool recording() {
  const char* v = std::getenv("BLOCKRISE_RECORD_CORPUS");
  return v != nullptr && std::string(v) == "1";
}

// FNV-1a: the saves are compared by a digest, to keep the corpus small.
std::string digest(const std::string& text) {
  std::uint64_t h = 1469598103934665603ULL;
  // The bytes are taken as unsigned, so one above 127 is not sign-extended before the xor. The
  // product wraps modulo 2^64, which is defined for unsigned numbers.
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  // Sixteen hex digits, padded with zeros, and the closing NUL.
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

// Every member `expected` has, `actual` has alike; arrays and values match whole.
bool covers(const json& actual, const json& expected) {
  // The leave to gain members ends at an array: [{"a":1,"b":2}] does not cover [{"a":1}], because
  // arrays are compared whole here and never descended into.
  if (!expected.is_object()) return actual == expected;
  if (!actual.is_object()) return false;
  for (const auto& [key, value] : expected.items()) {
    const auto it = actual.find(key);
    if (it == actual.end() || !covers(*it, value)) return false;
  }
  return true;
}

// The saves written since the last look, as one digest ("" when none).
class SaveWatch {
 public:
  explicit SaveWatch(platform::MemoryStorage& storage) : storage_(storage) {}
  std::string since_last() {
    const auto& writes = storage_.writes();
    std::string all;
    // The newline keeps the borders between saves in the digest: "ab" then "c" must not look like
    // "a" then "bc". It also means that even an empty save gives a digest, so "" stands for no
    // write at all.
    for (; seen_ < writes.size(); ++seen_) all += writes[seen_] + '\n';
    return all.empty() ? "" : digest(all);
  }

 private:
  platform::MemoryStorage& storage_;
  std::size_t seen_ = 0;
};

// --- recording: what a session does -------------------------------------

const std::vector<std::string>& tap_names() {
  // Built once. pick() draws an index into this list, so adding or moving a name changes the
  // scripts of the next recording but not the replay of a corpus already recorded.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = {"Button_start",
                                  "btn_hammer",
                                  "btn_swap",
                                  "btn_undo",
                                  "Node_hammer/btn_hammer_back",
                                  "Node_swap/btn_swap_back",
                                  "Node_GameOver1/Button_continue",
                                  "Node_GameOver1/Button_no",
                                  "Node_GameOver2/btn_restart",
                                  "ScnNewBlock/Button_yes",
                                  "ScnNewBlock/Button_no",
                                  "Node_NewMax/Button_yes1",
                                  "Node_NewMin/Button_yes2",
                                  "btn_playAd",
                                  "btn_PlayAd_back",
                                  "btn_dailyGift",
                                  "btn_DG",
                                  "Button_DG_claim",
                                  "btn_DG_back",
                                  "btn_menu",
                                  "btn_settings_back",
                                  "btn_restart1",
                                  "btn_restart_yes",
                                  "btn_restart_no",
                                  "btn_ranking",
                                  "btn_leaderboard_back",
                                  "btn_quit_no",
                                  "no_such_button"};
    for (int lane = 1; lane <= 5; ++lane) {
      // Six copies of each lane button weight the draw towards shooting: 30 of the 93 names are
      // lane shots.
      for (int i = 0; i < 6; ++i) n.push_back("btn_lane" + std::to_string(lane));
      for (int row = 1; row <= 7; ++row)
        n.push_back("btn_" + std::to_string(lane) + "_" + std::to_string(row));
    }
    return n;
  }();
  return names;
}

class SessionScript {
 public:
  // The save and all the commands come from this one generator, so the order of calls is part of
  // the script: save() first, then command() once per step.
  explicit SessionScript(std::uint64_t seed) : rng_(seed) {}

  // A save to start from, or "" for a fresh install.
  std::string save() {
    // Kind 0 has no save, 1 has lanes of up to five blocks, 2 has lanes of six or seven, 3 draws
    // from a wider range of ids, and 4 picks one of three tiers. Tier 2, for example, draws ids 22
    // to 27.
    const int kind = below(5);
    if (kind == 0) return "";
    SaveSpec s;
    const int tier = kind == 4 ? below(3) : 0;  // A, B or C
    const int lo = 2 + 10 * tier;
    const int hi = kind == 3 ? lo + 8 : lo + 5;
    int highest = 0;
    for (auto& lane : s.board) {
      const int height = kind == 2 ? 7 - below(2) : below(6);
      for (int row = 0; row < height; ++row) {
        lane[row] = lo + below(hi - lo + 1);
        highest = std::max(highest, lane[row]);
      }
    }
    s.diamonds = std::array<std::int64_t, 5>{0, 99, 150, 400, 5000}[below(5)];
    s.max_octa = highest;
    const data::Catalogue& c = data::Dict_numbers();
    // Below 10 the level, multiplier and spawn set stay as SaveSpec has them. Kinds 1 and 2 stop
    // at id 7, so they never come here; kind 3 does when it draws a 10.
    if (highest >= 10) {
      s.level = c.tier_letter(highest);
      s.multiplier = c.tier_multiplier(highest);
      s.numbers = c.spawn_set(highest);
    }
    s.score = below(4) == 0 ? 0 : 1 + below(100000);
    s.best = s.score + below(1000);
    s.day = below(2) == 0 ? kDate.day : 1;
    s.month = kDate.month;
    return s.text();
  }

  std::string command() {
    // One draw from 0 to 99 is held against rising bounds, so each share is the gap to the bound
    // before: 38 in 100 are taps, 4 are finger commands, 24 advance the clock. A new branch takes
    // its share from its neighbours.
    const int r = below(100);
    if (r < 38) return "tap " + pick(tap_names());
    if (r < 42) return "finger " + pick(tap_names());
    if (r < 66) {
      static const char* kSteps[] = {"0.01", "0.05", "0.15", "0.3", "0.5", "1", "2", "3.5", "12"};
      return std::string("advance ") + kSteps[below(9)];
    }
    if (r < 76) {
      static const char* kAds[] = {"load", "fail", "reward", "close"};
      return std::string("ad ") + kAds[below(4)];
    }
    if (r < 79) {
      static const char* kGs[] = {"signed in",   "signed out", "signin ok",
                                  "signin fail", "submit ok",  "submit fail"};
      return std::string("gs ") + kGs[below(6)];
    }
    if (r < 83) return "rand " + std::to_string(below(6)) + " " + std::to_string(below(6));
    if (r < 85) return "back";
    if (r < 86) return "date 2027-03-0" + std::to_string(5 + below(3));
    if (r < 95) {
      static const char* kNodes[] = {
          "lbl_score", "lbl_myDiamonds",         "btn_undo",        "lbl_level2",
          "btn_lane3", "Label_GO_remainingTime", "lbl_cost_hammer", "Node_RewardedAnim"};
      return std::string("node ") + kNodes[below(8)];
    }
    if (r < 96) return "state";  // besides the one at each session's end
    return "advance 0.25";
  }

 private:
  // Gives 0 to n - 1, so n must be at least 1. The standard leaves the distribution's method to
  // the library, so a seed may yield another script elsewhere. Checks do not depend on that, since
  // the corpus holds the save and the commands themselves.
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  const std::string& pick(const std::vector<std::string>& v) {
    return v[static_cast<std::size_t>(below(static_cast<int>(v.size())))];
  }
  std::mt19937_64 rng_;
};

// --- playing a session and an autoplay run -----------------------------

struct Session {
  std::uint64_t seed = 0;
  std::string save;
  std::vector<std::string> commands;
};

// Each command's answer with the digest of the saves it made.
json play(const Session& session) {
  // Declared first because the app and the watch both work on it and must be gone before it is.
  platform::MemoryStorage storage;
  storage.keep_writes_of(data::GameData::kFileName);
  if (!session.save.empty()) storage.put(data::GameData::kFileName, session.save);
  app::ScriptedApp s(storage, session.seed, kDate);
  SaveWatch saves(storage);
  s.app.start();
  json steps = json::array();
  for (const std::string& c : session.commands) {
    const json answer = json::parse(s.driver.handle(c));
    // The answer was taken a line earlier, so the digest covers the saves that command made. The
    // first step's digest also holds whatever app.start() wrote.
    steps.push_back({c, answer, saves.since_last()});
  }
  steps.push_back({"state", json::parse(s.driver.handle("state")), saves.since_last()});
  return steps;
}

json autoplay(std::uint64_t seed) {
  platform::MemoryStorage storage;
  storage.keep_writes_of(data::GameData::kFileName);
  app::ScriptedApp s(storage, seed, kDate);
  // The player's seed is derived from the app's, so one recorded number brings back the whole run,
  // yet the two are never equal.
  app::Autoplayer player(
      s.app, seed ^ 0x9e3779b97f4a7c15ULL,
      app::AutoplayServices{&s.ads, &s.game_services, &s.calendar, &s.recorder, &storage});
  SaveWatch saves(storage);
  s.app.start();
  player.play_turns(kAutoplayTurns);
  json summary = player.summary(0);
  // A measure of real time would differ from run to run and fail the comparison.
  summary.erase("wall_seconds");
  return {{"seed", seed},
          {"summary", summary},
          {"saves", saves.since_last()},
          {"writes", storage.writes().size()}};
}

std::vector<json> read_lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<json> out;
  // A missing corpus gives no lines rather than an error here; the size check in each test then
  // reports it with its path.
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(json::parse(line));
  return out;
}

void write_lines(const std::string& path, const std::vector<json>& lines) {
  std::ofstream out(path, std::ios::trunc);
  // dump() without an indent escapes line breaks inside strings, so a session stays on one line
  // for read_lines().
  for (const json& j : lines) out << j.dump() << '\n';
}

TEST(RegressionCorpus, ScriptedSessionsAnswerAndSaveAsRecorded) {
  const std::string path = corpus_path("sessions.jsonl");
  if (recording()) {
    std::vector<json> lines;
    for (int i = 0; i < kSessions; ++i) {
      Session session;
      session.seed = 5000 + static_cast<std::uint64_t>(i);
      SessionScript script(session.seed);
      session.save = script.save();
      for (int c = 0; c < kCommandsPerSession; ++c) session.commands.push_back(script.command());
      lines.push_back({{"seed", session.seed}, {"save", session.save}, {"steps", play(session)}});
    }
    write_lines(path, lines);
    // Skipping also leaves the test, so a recording run never goes on to compare the corpus with
    // itself.
    GTEST_SKIP() << "recorded " << lines.size() << " sessions into " << path;
  }
  const std::vector<json> lines = read_lines(path);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kSessions)) << path;
  for (const json& recorded : lines) {
    Session session;
    session.seed = recorded["seed"].get<std::uint64_t>();
    session.save = recorded["save"].get<std::string>();
    const json& want = recorded["steps"];
    // Stops before the last step, the "state" that play() adds by itself: 91 recorded steps give
    // back 90 commands.
    for (std::size_t i = 0; i + 1 < want.size(); ++i)
      session.commands.push_back(want[i][0].get<std::string>());
    const json got = play(session);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      const std::string where = "session " + std::to_string(session.seed) + ", step " +
                                std::to_string(i) + " (" + want[i][0].get<std::string>() + ")";
      // Stops at the first difference, as each later step builds on the state this one left. The
      // answer may have gained members, but the digest below must be equal.
      ASSERT_TRUE(covers(got[i][1], want[i][1]))
          << where << "\n  recorded: " << want[i][1].dump() << "\n  now:      " << got[i][1].dump();
      ASSERT_EQ(got[i][2], want[i][2]) << where << ": the saves it made differ";
    }
  }
}

TEST(RegressionCorpus, AutoplayRunsEndAndSaveAsRecorded) {
  const std::string path = corpus_path("autoplay.jsonl");
  if (recording()) {
    std::vector<json> lines;
    for (int i = 0; i < kAutoplayRuns; ++i)
      lines.push_back(autoplay(9000 + static_cast<std::uint64_t>(i)));
    write_lines(path, lines);
    GTEST_SKIP() << "recorded " << lines.size() << " autoplay runs into " << path;
  }
  const std::vector<json> lines = read_lines(path);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kAutoplayRuns)) << path;
  for (const json& want : lines) {
    const json got = autoplay(want["seed"].get<std::uint64_t>());
    // Runs do not depend on each other, so one that differs does not keep the rest from being
    // reported.
    EXPECT_TRUE(covers(got, want)) << "recorded: " << want.dump() << "\nnow:      " << got.dump();
  }
}

}  // namespace
