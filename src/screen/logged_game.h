#pragma once

#include <cstddef>

#include "data/game_data.h"
#include "platform/services.h"
#include "rules/game.h"

namespace screen {

// The log of the game in play, kept beside the save. At the screen's start
// the stored log is played again through the model; when it passes through
// the saved game, the game goes on from where the log leads (a kill after a
// turn's choices were written loses none of them). Each save writes the log
// first and then the model's state at its last rest point.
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

 private:
  void write();
  bool take_up(const rules::GameLog& log);

  data::Globals& g_;
  platform::Services& sv_;
  data::GameData& save_;
  rules::Game& game_;
  // How many of the log's events the file holds: a save with no new event
  // leaves the file as it is.
  std::size_t written_ = 0;
  bool file_current_ = false;
};

}  // namespace screen
