#pragma once

#include <cstdint>
#include <string>

namespace server::testing {

// A game the bot played through the rules, as the game sends it.
struct GenuineGame {
  std::string log;           // the log's text
  std::int64_t reached = 0;  // the highest score it reached
};

// The shortest of a few bot games (seed 7, at most 10 continues, so within
// the default limits) that reaches `score`; throws when none does.
const GenuineGame& genuine_game(long long score);

// The highest score genuine_game serves.
std::int64_t highest_genuine_score();

}  // namespace server::testing
