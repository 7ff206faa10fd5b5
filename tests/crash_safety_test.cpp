// Kills the headless program with SIGKILL at random moments while it plays,
// 200 times over one data folder, and checks after every kill that the save
// file is one whole save the game completed: byte for byte one of the saves
// that an in-process twin, fed the same commands from the same file, wrote,
// and none older than the last one the program had finished before the kill.
// Then a kill around a game loaded from a file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/driver/scripted_app.h"
#include "bot_game.h"
#include "data/game_data.h"
#include "killed_program.h"
#include "platform/memory_storage.h"
#include "rules/game_log.h"
#include "screen/game_file.h"
#include "screen/logged_game.h"
#include "temp_dir.h"

namespace {

constexpr int kKills = 200;
constexpr platform::Date kDay{2027, 3, 5};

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
