// The game's core under Google Benchmark: the merge test on a full board,
// a whole turn in virtual time, the replay of a long game, and a save and a load.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/driver/autoplay.h"
#include "app/driver/scripted_app.h"
#include "board/board.h"
#include "bot_game.h"
#include "data/game_data.h"
#include "platform/file_storage.h"
#include "platform/memory_storage.h"
#include "rules/merge_rule.h"
#include "rules/replay.h"
#include "shell/home_screen.h"

namespace {

constexpr platform::Date kDay{2027, 3, 5};

// Every playing cell filled; each lane holds one pair that touches, so
// most cells find a pattern and every pattern is tried somewhere.
data::Lanes full_board() {
  data::Lanes lanes = data::empty_board();
  for (int lane = 1; lane <= 5; ++lane)
    for (int row = 1; row <= 7; ++row) lanes[lane][row][2] = 2 + (lane * 3 + row * 5) % 9;
  return lanes;
}

std::vector<data::Cell> every_cell() {
  std::vector<data::Cell> cells;
  for (int lane = 1; lane <= 5; ++lane)
    for (int row = 1; row <= 7; ++row) cells.push_back({lane, row});
  return cells;
}

void BM_find_merge_full_board(benchmark::State& state) {
  const data::Lanes lanes = full_board();
  const std::vector<data::Cell> cells = every_cell();
  for (auto _ : state) {
    for (data::Cell c : cells) benchmark::DoNotOptimize(rules::find_merge(lanes, c));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cells.size()));
}
BENCHMARK(BM_find_merge_full_board);

// The game at rest on its screen, past the launch and the start panel.
struct Game {
  platform::MemoryStorage storage;
  app::ScriptedApp s{storage, 1, kDay};

  Game() {
    data::Globals g;
    g.score = 1;
    g.bestScore = 1;
    storage.put(data::GameData::kFileName, data::GameData::save_text(g));
    s.app.start();
    s.app.advance(9.6);
    s.driver.handle("tap Button_start");
    s.app.advance(1);
  }
  screen::Home& home() { return static_cast<shell::HomeScreen*>(s.app.screen())->home(); }
};

// The game's own merge pass over a full focus list of a full board: every
// cell examined, the merges it finds carried out with their effects.
void BM_checkAdjacents_full_board(benchmark::State& state) {
  Game game;
  screen::Home& h = game.home();
  const data::Lanes lanes = full_board();
  const std::vector<data::Cell> cells = every_cell();
  for (auto _ : state) {
    state.PauseTiming();
    h.g.LanesArray = lanes;
    h.g.FocusLaneRow = cells;
    state.ResumeTiming();
    h.board->checkAdjacents();
    state.PauseTiming();
    // The pass started the cycle's waits; they go with the next pass's board.
    game.s.app.advance(5);
    game.s.recorder.take_sounds();
    game.s.recorder.take_calls();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_checkAdjacents_full_board);

// One turn as the autoplayer plays it, frame by frame in virtual time: the
// shot, the merge passes, the turn end with its save and whatever panel the
// turn opened.
void BM_turn_in_virtual_time(benchmark::State& state) {
  Game game;
  app::Autoplayer player(game.s.app, 1,
                         app::AutoplayServices{&game.s.ads, &game.s.game_services, &game.s.calendar,
                                               &game.s.recorder, nullptr});
  for (auto _ : state) player.play_turns(1);
}
BENCHMARK(BM_turn_in_virtual_time)->Unit(benchmark::kMicrosecond);

// A genuine long game, as the bot plays it through the game's model, with
// the limits that let its continues through.
struct LongGame {
  BotGame game = play_bot_game(2026, 10000, 100000);
  std::string text = rules::to_text(game.log);
  rules::ReplayLimits limits = [] {
    rules::ReplayLimits l;
    l.continues_per_game = 100000;
    return l;
  }();

  // A game cut short would time a smaller replay than the name says.
  bool usable(benchmark::State& state) const {
    if (game.turns >= 10000) return true;
    state.SkipWithError("the bot game ended before 10,000 turns");
    return false;
  }
  bool reached(const rules::Replay& r) const { return r.legal && r.turns == game.turns; }
};

// What the server pays to check one submission: a 10,000-turn game, read
// from its text and played again through the rules.
void BM_replay_10000_turns(benchmark::State& state) {
  const LongGame long_game;
  if (!long_game.usable(state)) return;
  for (auto _ : state) {
    const rules::ParsedLog parsed = rules::parse_log(long_game.text);
    if (!parsed.log) {
      state.SkipWithError(("the log's text does not read: " + parsed.error).c_str());
      break;
    }
    const rules::Replay r = rules::replay(*parsed.log, long_game.limits);
    if (!long_game.reached(r)) {
      state.SkipWithError("the replay did not reach the game");
      break;
    }
  }
  state.counters["turns"] = long_game.game.turns;
  state.counters["events"] = static_cast<double>(long_game.game.log.events.size());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(long_game.text.size()));
}
BENCHMARK(BM_replay_10000_turns)->Unit(benchmark::kMillisecond);

// The same game played again from its log already read: the rules' share.
void BM_replay_10000_turns_from_log(benchmark::State& state) {
  const LongGame long_game;
  if (!long_game.usable(state)) return;
  for (auto _ : state) {
    const rules::Replay r = rules::replay(long_game.game.log, long_game.limits);
    if (!long_game.reached(r)) {
      state.SkipWithError("the replay did not reach the game");
      break;
    }
  }
  state.counters["turns"] = long_game.game.turns;
  // The CSV report wants the counters of every run alike.
  state.counters["events"] = static_cast<double>(long_game.game.log.events.size());
}
BENCHMARK(BM_replay_10000_turns_from_log)->Unit(benchmark::kMillisecond);

struct SaveFolder {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("blockrise-bench-" + std::to_string(::getpid()));
  ~SaveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

data::Globals game_in_progress() {
  data::Globals g;
  g.score = 123456;
  g.bestScore = 234567;
  g.myDiamonds = 4321;
  g.LanesArray = full_board();
  return g;
}

// To the disk: the text, a temporary file, its flush and the rename.
void BM_save(benchmark::State& state) {
  SaveFolder folder;
  platform::FileStorage storage(folder.dir);
  platform::Recorder recorder;
  platform::ScriptedLog log(recorder, false);
  data::GameData game_data(storage, log);
  const data::Globals g = game_in_progress();
  for (auto _ : state) benchmark::DoNotOptimize(game_data.save_game(g));
}
BENCHMARK(BM_save)->Unit(benchmark::kMicrosecond);

// From the disk: the read, the parse and the checks of every member.
void BM_load(benchmark::State& state) {
  SaveFolder folder;
  platform::FileStorage storage(folder.dir);
  platform::Recorder recorder;
  platform::ScriptedLog log(recorder, false);
  data::GameData game_data(storage, log);
  game_data.save_game(game_in_progress());
  data::Globals g;
  for (auto _ : state) benchmark::DoNotOptimize(game_data.load_game(g));
}
BENCHMARK(BM_load)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
