#pragma once

#include <cstdint>
#include <string>

#include "rules/draws.h"
#include "rules/game_log.h"

namespace rules {

// The log of the game in play and the draws its seed fixes. Off until a game
// starts with a log (or one is picked up again): a game whose start is not
// known plays on unlogged, and its scores stay offline.
class GameRecord {
 public:
  bool on() const { return on_; }
  // A new game: its seed and the diamonds it starts with.
  void start(std::uint64_t seed, std::int64_t balance);
  // Picks up a stored log; its draws go on after the ones it holds.
  void resume(GameLog log);
  void stop() { on_ = false; }
  void add(Event e);
  const GameLog& log() const { return log_; }
  Draws& draws() { return draws_; }

 private:
  bool on_ = false;
  GameLog log_;
  Draws draws_{0};
};

}  // namespace rules
