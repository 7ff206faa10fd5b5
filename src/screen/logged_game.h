#pragma once

#include <cstddef>

#include "data/game_data.h"
#include "platform/services.h"
#include "rules/game_record.h"
#include "rules/turn.h"

namespace screen {

// The log of the game in play, kept beside the save: picked up at the
// screen's start when it leads to the saved game, begun anew with each new
// game, and written before every save so the two never disagree.
class LoggedGame {
 public:
  static constexpr const char* kFileName = "mn6.log";
  static constexpr std::size_t kMaxBytes = 64 * 1024 * 1024;

  LoggedGame(data::Globals& g, platform::Services& sv, data::GameData& save, rules::Turn& turn);
  ~LoggedGame();
  LoggedGame(const LoggedGame&) = delete;
  LoggedGame& operator=(const LoggedGame&) = delete;

  // After the save is loaded: the stored log if it leads to the loaded game,
  // a new one for a game not begun, else none (the game plays on unlogged).
  void pick_up();
  // A new game: a new seed, its draws and its log.
  void start_new();
  // Diamonds from outside the rules: a video, an advert break, the popup, the gift.
  void earned(const char* source, std::int64_t amount);

 private:
  void write();
  bool leads_to_loaded_game(const rules::GameLog& log) const;

  data::Globals& g_;
  platform::Services& sv_;
  data::GameData& save_;
  rules::Turn& turn_;
  rules::GameRecord record_;
  // How many of the log's events the file holds: a save with no new event
  // leaves the file as it is.
  std::size_t written_ = 0;
};

}  // namespace screen
