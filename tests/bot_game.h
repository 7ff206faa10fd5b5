#pragma once

#include <cstdint>

#include "rules/game_log.h"

// A game played straight through the rules by a simple player, logged the
// way the game logs it: every shot followed by its draw, the new blocks and
// the removal after a new highest block, a continue at each game over.
struct BotGame {
  rules::GameLog log;
  std::int64_t score = 0;
  int turns = 0;  // shots, continues and removals, each resolved to its turn end
};
BotGame play_bot_game(std::uint64_t seed, int turns, int continues);
