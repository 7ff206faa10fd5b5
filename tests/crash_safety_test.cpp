// Kills the headless program with SIGKILL at random moments while it plays,
// 200 times over one data folder, and checks after every kill that the save
// file is one whole save the game completed: byte for byte one of the saves
// that an in-process twin, fed the same commands from the same file, wrote,
// and none older than the last one the program had finished before the kill.
// Then the same on the game's own draws, where the log leads back: every
// relaunch picks the log up, and no diamond an answer showed is gone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/driver/scripted_app.h"
#include "bot_game.h"
#include "data/game_data.h"
#include "platform/memory_storage.h"
#include "rules/game_log.h"
#include "rules/replay.h"
#include "screen/game_file.h"
#include "screen/logged_game.h"
#include "temp_dir.h"

namespace {

constexpr int kKills = 200;
constexpr int kTurns = 40;
constexpr const char* kDate = "2027-03-05";
constexpr platform::Date kDay{2027, 3, 5};

// Taps that answer whatever a turn may have opened; hidden ones are ignored.
constexpr const char* kAnswers[] = {"tap ScnNewBlock/Button_no",
                                    "tap Node_NewMax/Button_yes1",
                                    "tap Node_NewMin/Button_yes2",
                                    "tap Node_GameOver1/Button_no",
                                    "advance 1",
                                    "tap Node_GameOver2/btn_restart",
                                    "advance 1"};

std::vector<std::string> script(std::mt19937& rng) {
  std::vector<std::string> lines = {"advance 9.6", "tap Button_start", "advance 0.5"};
  std::uniform_int_distribution<int> lane(1, 5);
  for (int turn = 0; turn < kTurns; ++turn) {
    lines.push_back("tap btn_lane" + std::to_string(lane(rng)));
    lines.push_back("advance 1.5");
    if (turn % 5 == 4) lines.insert(lines.end(), std::begin(kAnswers), std::end(kAnswers));
  }
  return lines;
}

std::optional<std::string> read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A game with a score, so the screen skips the tutorial.
void write_new_game(const std::filesystem::path& save) {
  data::Globals g;
  g.score = 1;
  g.bestScore = 1;
  std::ofstream(save, std::ios::binary) << data::GameData::save_text(g);
}

bool playable(const std::string& save_text) {
  data::Globals g;
  platform::Recorder recorder;
  platform::ScriptedLog log(recorder, false);
  platform::MemoryStorage none;
  data::GameData(none, log).load_from_text(save_text, g);
  for (int lane = 1; lane <= 5; ++lane)
    for (int row = 1; row <= 7; ++row)
      if (g.LanesArray[lane][row][2] == 0) return g.score > 0;
  return false;
}

// The saves the program makes for these commands, and how many it has made
// once each command is answered.
struct TwinRun {
  std::vector<std::string> saves;
  std::vector<std::size_t> saves_after;
};

TwinRun twin(const std::string& before, const std::vector<std::string>& lines, std::uint64_t seed) {
  platform::MemoryStorage storage;
  storage.put(data::GameData::kFileName, before);
  storage.keep_writes_of(data::GameData::kFileName);
  app::ScriptedApp s(storage, seed, kDay);
  s.app.start();
  TwinRun run;
  for (const auto& line : lines) {
    s.driver.handle(line);
    run.saves_after.push_back(storage.writes().size());
  }
  run.saves = storage.writes();
  return run;
}

struct Child {
  pid_t pid = -1;
  int in = -1;
  int out = -1;
};

Child spawn(const std::string& program, const std::vector<std::string>& args) {
  int to[2];
  int from[2];
  if (::pipe2(to, O_CLOEXEC) != 0 || ::pipe2(from, O_CLOEXEC) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(to[0], 0);
    ::dup2(from[1], 1);
    ::dup2(null, 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(to[0]);
  ::close(from[1]);
  return {pid, to[1], from[0]};
}

// Reads answers until `count` lines have come; false when the program ended first.
bool await_answers(int fd, int count) {
  char buf[4096];
  while (count > 0) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    for (ssize_t i = 0; i < n; ++i) count -= buf[i] == '\n' ? 1 : 0;
  }
  return true;
}

// The answers, line by line, until `count` have come; fewer when the program ended first.
std::vector<std::string> read_answers(int fd, std::size_t count, std::string& rest) {
  std::vector<std::string> lines;
  char buf[4096];
  while (lines.size() < count) {
    const std::size_t end = rest.find('\n');
    if (end != std::string::npos) {
      lines.push_back(rest.substr(0, end));
      rest.erase(0, end + 1);
      continue;
    }
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    rest.append(buf, static_cast<std::size_t>(n));
  }
  return lines;
}

// Counts and removes the temporary files of saves a kill cut short.
int sweep_temporaries(const std::filesystem::path& dir) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename() == data::GameData::kFileName) continue;
    std::filesystem::remove(entry.path());
    ++n;
  }
  return n;
}

TEST(CrashSafety, EveryKillLeavesOneWholeCompletedSave) {
  const char* program = std::getenv("BLOCKRISE_PROGRAM");
  if (program == nullptr) GTEST_SKIP() << "set BLOCKRISE_PROGRAM to the built blockrise";
  ::signal(SIGPIPE, SIG_IGN);
  TempDir dir;
  const auto save = dir.path() / data::GameData::kFileName;
  std::mt19937 rng(2027);
  int cut_short = 0;
  int after_a_save = 0;

  for (int kill = 0; kill < kKills; ++kill) {
    const std::uint64_t seed = 100 + kill;
    const std::vector<std::string> lines = script(rng);
    // A full board waits for the settings restart, and a score of 0 opens
    // the tutorial; these commands reach neither, so a new game takes over.
    if (const auto old = read_file(save); !old || !playable(*old)) write_new_game(save);
    const std::string before = read_file(save).value_or("");
    const TwinRun expected = twin(before, lines, seed);

    Child child = spawn(program, {"--headless", "--data-dir", dir.path().string(), "--seed",
                                  std::to_string(seed), "--date", kDate});
    ASSERT_GT(child.pid, 0) << "cannot start " << program;
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    ASSERT_EQ(::write(child.in, all.data(), all.size()), static_cast<ssize_t>(all.size()));

    // Somewhere among the commands, then somewhere inside the next one.
    const int answered = std::uniform_int_distribution<int>(0, static_cast<int>(lines.size()))(rng);
    const bool alive = await_answers(child.out, answered);
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
    ::kill(child.pid, SIGKILL);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    ::close(child.in);
    ::close(child.out);
    ASSERT_TRUE(alive && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "kill " << kill << ": the program ended by itself (status " << status << ")";

    cut_short += sweep_temporaries(dir.path());
    const std::optional<std::string> now = read_file(save);
    const std::size_t done = answered == 0 ? 0 : expected.saves_after[answered - 1];
    ASSERT_TRUE(now) << "kill " << kill << ": the save file is gone";
    ASSERT_FALSE(now->empty()) << "kill " << kill << ": empty save file";
    ASSERT_TRUE(nlohmann::json::parse(*now, nullptr, false).is_object())
        << "kill " << kill << ": the save does not parse: " << *now;
    // One of the saves from the last one finished before the kill on.
    bool whole = done == 0 && *now == before;
    for (std::size_t i = done == 0 ? 0 : done - 1; i < expected.saves.size() && !whole; ++i)
      whole = *now == expected.saves[i];
    ASSERT_TRUE(whole) << "kill " << kill << " after " << answered
                       << " answers: the file is not one completed save: " << *now;
    after_a_save += done > 0 ? 1 : 0;
  }
  // Most kills must come after saves for the test to mean anything.
  EXPECT_GT(after_a_save, kKills / 2);
  std::cout << kKills << " kills, " << cut_short << " of them inside a save\n";
}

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

// A game loaded from a file, killed at random moments around it: the save in
// place is the device's own or the loaded game's whole (with its log), and
// the device's own is never gone.
TEST(CrashSafety, AKillWhileAGameIsLoadedLeavesTheOldSaveOrTheNewGameWhole) {
  const char* program = std::getenv("BLOCKRISE_PROGRAM");
  if (program == nullptr) GTEST_SKIP() << "set BLOCKRISE_PROGRAM to the built blockrise";
  ::signal(SIGPIPE, SIG_IGN);
  const std::string incoming = rules::to_text(play_bot_game(77, 200, 0).log);
  const std::vector<std::string> before = {"advance 9.6", "tap Button_start", "advance 0.5",
                                           "tap btn_menu", "tap btn_device"};
  struct Files {
    std::optional<std::string> save, log;
    std::vector<std::string> kept;  // the saves kept aside
  };
  // One run over a fresh folder: killed once `answered` answers have come and
  // `wait` later, or not killed when `answered` is every command's.
  auto run = [&](bool import, std::size_t answered, int wait) {
    TempDir dir;
    write_new_game(dir.path() / data::GameData::kFileName);
    std::ofstream(dir.path() / screen::GameFile::kFileName, std::ios::binary) << incoming;
    Child child = spawn(program, {"--headless", "--game-draws", "--data-dir", dir.path().string(),
                                  "--seed", "9", "--date", kDate});
    EXPECT_GT(child.pid, 0) << "cannot start " << program;
    std::string all;
    for (const std::string& line : before) all += line + "\n";
    if (import) all += "tap btn_import\n";
    EXPECT_EQ(::write(child.in, all.data(), all.size()), static_cast<ssize_t>(all.size()));
    EXPECT_TRUE(await_answers(child.out, static_cast<int>(answered)));
    std::this_thread::sleep_for(std::chrono::microseconds(wait));
    ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, nullptr, 0);
    ::close(child.in);
    ::close(child.out);
    Files files{read_file(dir.path() / data::GameData::kFileName),
                read_file(dir.path() / screen::LoggedGame::kFileName),
                {}};
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path().filename().string().starts_with("mn6.json.replaced-"))
        files.kept.push_back(read_file(entry.path()).value_or(""));
    return files;
  };
  const Files own = run(false, before.size(), 0);
  const Files loaded = run(true, before.size() + 1, 0);
  ASSERT_TRUE(own.save && loaded.save && loaded.log);
  ASSERT_NE(*own.save, *loaded.save);
  EXPECT_EQ(*loaded.log, incoming);
  EXPECT_EQ(loaded.kept, std::vector<std::string>{*own.save});

  std::mt19937 rng(31);
  int landed = 0;
  for (int kill = 0; kill < 40; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const Files left = run(true, before.size(), std::uniform_int_distribution<int>(0, 40000)(rng));
    ASSERT_TRUE(left.save);
    if (*left.save == *loaded.save) {
      ++landed;
      EXPECT_EQ(left.log, loaded.log) << "the log lands before the save it leads to";
      EXPECT_EQ(left.kept, std::vector<std::string>{*own.save});
    } else {
      EXPECT_EQ(*left.save, *own.save);
    }
  }
  std::cout << "40 kills around a game's loading; " << landed << " after its save landed\n";
}

}  // namespace
