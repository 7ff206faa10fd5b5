#pragma once

#include <cstdint>
#include <string>

#include "rules/game_log.h"

// A game played straight through the game's model by a simple player, logged
// as the game logs it: a shot a turn, the popup's reward taken, the removal
// after it, a continue at each game over. A daily run (`daily`, its day)
// ends at its game over. Another `variant` makes other choices on the same seed.
struct BotGame {
  rules::GameLog log;
  std::int64_t score = 0;
  int turns = 0;  // turn ends played
};
BotGame play_bot_game(std::uint64_t seed, int turns, int continues, std::string ticket = {},
                      std::string daily = {}, std::uint32_t variant = 0);
