// Kills the headless program with SIGKILL at random moments while it plays
// on the game's own draws, where the log leads back: every relaunch picks the
// log up, and no diamond an answer showed is gone. And a log the game cannot
// read stops no launch.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/game_data.h"
#include "killed_program.h"
#include "rules/game_log.h"
#include "rules/replay.h"
#include "screen/logged_game.h"
#include "temp_dir.h"

namespace {

constexpr int kLogKills = 100;
constexpr const char* kLaunch[] = {"advance 9.6", "tap Button_start", "advance 0.5", "state"};

// Turns with the answers to what they open, a state after each; nothing in
// them spends a diamond, so the balance an answer shows never goes down.
std::vector<std::string> logged_script(std::mt19937& rng) {
  std::vector<std::string> lines(std::begin(kLaunch), std::end(kLaunch));
  std::uniform_int_distribution<int> lane(1, 5);
  for (int turn = 0; turn < kTurns; ++turn) {
    lines.push_back("tap btn_lane" + std::to_string(lane(rng)));
    lines.push_back("advance 1.5");
    if (turn % 5 == 4) lines.insert(lines.end(), std::begin(kAnswers), std::end(kAnswers));
    lines.push_back("state");
  }
  return lines;
}

struct Seen {
  bool picked_up = true;
  std::string said;
  std::int64_t diamonds = 0;
};

// What the state answers among `answers` tell: whether the launch picked the
// log up, and the highest balance shown.
Seen seen_in(const std::vector<std::string>& answers) {
  Seen seen;
  for (const std::string& line : answers) {
    const nlohmann::json a = nlohmann::json::parse(line, nullptr, false);
    if (!a.is_object() || !a.contains("globals")) continue;
    seen.diamonds = std::max(seen.diamonds, a["globals"]["myDiamonds"].get<std::int64_t>());
    for (const auto& said : a["log"]) {
      const std::string text = said.get<std::string>();
      if (text.find("No game log leads") != std::string::npos ||
          text.find("cannot be read") != std::string::npos) {
        seen.picked_up = false;
        seen.said = text;
      }
    }
  }
  return seen;
}

TEST(CrashSafety, EveryRelaunchAfterAKillPicksTheLogUpAndKeepsWhatWasEarned) {
  const char* program = std::getenv("BLOCKRISE_PROGRAM");
  if (program == nullptr) GTEST_SKIP() << "set BLOCKRISE_PROGRAM to the built blockrise";
  ::signal(SIGPIPE, SIG_IGN);
  TempDir dir;
  std::mt19937 rng(2028);
  auto args = [&](int run) {
    return std::vector<std::string>{"--headless", "--game-draws",
                                    "--data-dir", dir.path().string(),
                                    "--seed",     std::to_string(500 + run),
                                    "--date",     kDate};
  };
  // The tutorial to its end first, unkilled: a game of the player's own follows.
  {
    Child child = spawn(program, args(-1));
    ASSERT_GT(child.pid, 0) << "cannot start " << program;
    std::string all = "advance 9.6\ntap Button_start\nadvance 0.5\n";
    for (const char* lane : {"btn_lane2", "btn_lane2", "btn_lane4", "btn_lane3"})
      all += std::string("tap ") + lane + "\nadvance 4\n";
    ASSERT_EQ(::write(child.in, all.data(), all.size()), static_cast<ssize_t>(all.size()));
    ::close(child.in);
    EXPECT_TRUE(await_answers(child.out, 11));
    ::close(child.out);
    ::waitpid(child.pid, nullptr, 0);
  }

  std::int64_t earned = 0;
  int torn = 0;
  for (int kill = 0; kill <= kLogKills; ++kill) {
    SCOPED_TRACE("launch after " + std::to_string(kill) + " kills");
    const std::vector<std::string> lines = logged_script(rng);
    Child child = spawn(program, args(kill));
    ASSERT_GT(child.pid, 0) << "cannot start " << program;
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    ASSERT_EQ(::write(child.in, all.data(), all.size()), static_cast<ssize_t>(all.size()));

    // The launch's state, then somewhere among the commands and inside the next one.
    const std::size_t answered = kill == kLogKills ? std::size(kLaunch)
                                                   : std::uniform_int_distribution<std::size_t>(
                                                         std::size(kLaunch), lines.size())(rng);
    std::string rest;
    const std::vector<std::string> answers = read_answers(child.out, answered, rest);
    ASSERT_EQ(answers.size(), answered) << "the program ended by itself";
    const Seen seen = seen_in(answers);
    // The launch's own state first: what the last kill left.
    const Seen launched = seen_in({answers[std::size(kLaunch) - 1]});
    EXPECT_TRUE(launched.picked_up) << launched.said;
    EXPECT_GE(launched.diamonds, earned) << "diamonds shown before the kill are gone";
    if (kill < kLogKills)
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
    ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, nullptr, 0);
    ::close(child.in);
    ::close(child.out);
    if (kill == kLogKills) break;
    ASSERT_TRUE(seen.picked_up) << seen.said;
    earned = std::max(earned, seen.diamonds);

    const std::string log = read_file(dir.path() / screen::LoggedGame::kFileName).value_or("");
    torn += rules::whole_lines(log).size() < log.size() ? 1 : 0;
    const rules::ParsedLog parsed = rules::parse_log(rules::whole_lines(log));
    ASSERT_TRUE(parsed.log) << parsed.error;
    const rules::Replay replayed = rules::replay(*parsed.log, rules::ReplayLimits::trusting());
    ASSERT_TRUE(replayed.legal) << replayed.error;
  }
  // The balance must have grown for the test to mean anything.
  EXPECT_GT(earned, 0);
  std::cout << kLogKills << " kills on logged games, " << torn
            << " of them inside an append; balance shown up to " << earned << "\n";
}

// A log the game cannot read (a mistyped header among them) never stops the
// program: it starts, plays, and ends when its commands do.
TEST(CrashSafety, ADamagedGameLogStopsNoLaunch) {
  const char* program = std::getenv("BLOCKRISE_PROGRAM");
  if (program == nullptr) GTEST_SKIP() << "set BLOCKRISE_PROGRAM to the built blockrise";
  ::signal(SIGPIPE, SIG_IGN);
  for (const char* header : {R"({"blockrise_log":"1","seed":"0000000000000007"})",
                             R"({"blockrise_log":null})", R"({"blockrise_log":1,"seed":7})"}) {
    SCOPED_TRACE(header);
    TempDir dir;
    write_new_game(dir.path() / data::GameData::kFileName);
    std::ofstream(dir.path() / "mn6.log") << header << "\n[\"shoot\",1]\n";
    Child child = spawn(program, {"--headless", "--game-draws", "--data-dir", dir.path().string(),
                                  "--date", kDate});
    ASSERT_GT(child.pid, 0) << "cannot start " << program;
    const std::string commands =
        "advance 9.6\ntap Button_start\nadvance 0.5\ntap btn_lane2\nadvance 2\nstate\n";
    ASSERT_EQ(::write(child.in, commands.data(), commands.size()),
              static_cast<ssize_t>(commands.size()));
    ::close(child.in);
    std::string answers;
    char buf[4096];
    for (ssize_t n; (n = ::read(child.out, buf, sizeof buf)) > 0;) answers.append(buf, buf + n);
    ::close(child.out);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(answers.find("internal error"), std::string::npos) << answers;
    EXPECT_EQ(std::count(answers.begin(), answers.end(), '\n'), 6) << answers;
  }
}

}  // namespace
