#pragma once

#include <cstddef>

#include "data/game_data.h"
#include "platform/services.h"
#include "rules/game.h"

namespace screen {

// The log of the game in play, kept beside the save. At the screen's start
// the stored log is played again through the model; when it passes through
// the saved game, the game goes on from where the log leads (a kill after a
// turn's choices were written loses none of them). Each save first appends
// the choices made since the last one to the log, then writes the model's
// state at its last rest point; the log is written whole only for a new game
// or after a write of it that may have been cut short.
class LoggedGame {
 public:
  static constexpr const char* kFileName = "mn6.log";
  static constexpr std::size_t kMaxBytes = 64 * 1024 * 1024;

  LoggedGame(data::Globals& g, platform::Services& sv, data::GameData& save, rules::Game& game);
  ~LoggedGame();
  LoggedGame(const LoggedGame&) = delete;
  LoggedGame& operator=(const LoggedGame&) = delete;

  // After the save is loaded: the stored log if it leads to the loaded game,
  // a new one for a game not begun, else none (the game plays on unlogged).
  void pick_up();
  // A new game on the record: a seed (the server's when it issued one), its
  // draws and its log.
  void start_new();
  // What the game just gained is kept at once: on the log's append when the
  // log leads back to it at a relaunch (its replay gains it again), else by
  // a save.
  void keep();

  // The day's run this game screen plays, or null for the main game: each
  // new game is then a run on the day's seed, and a log of another day is over.
  const platform::DailySeed* daily = nullptr;

 private:
  // False when the log is not on disk as the model holds it.
  bool write();
  bool write_whole();
  bool take_up(const rules::GameLog& log);

  data::Globals& g_;
  platform::Services& sv_;
  data::GameData& save_;
  rules::Game& game_;
  // How many of the log's events the file holds, when it holds them and
  // nothing else (so that the next ones can be appended).
  std::size_t written_ = 0;
  bool file_current_ = false;
};

}  // namespace screen
