// Kills the headless program with SIGKILL at random moments while it plays,
// 200 times over one data folder, and checks after every kill that the save
// file is one whole save the game completed: byte for byte one of the saves
// that an in-process twin, fed the same commands from the same file, wrote,
// and none older than the last one the program had finished before the kill.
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
#include "data/game_data.h"
#include "platform/memory_storage.h"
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
