#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/seeds.h"

namespace server::testing {

// A game the bot played through the rules on a seed the server issued, as
// the game sends it.
struct GenuineGame {
  std::string log;           // the log's text, the seed's ticket in its header
  std::int64_t reached = 0;  // the highest score it reached
};

// The shortest of a few bot games on `seed` (at most 10 continues, so within
// the default limits) that reaches `score`; nothing when none does.
std::optional<GenuineGame> genuine_game(const IssuedSeed& seed, long long score);

// A score the bot's games reach on nearly every seed; ApiClient tries
// another seed for the few where they do not.
inline constexpr long long kHighGenuineScore = 40'000;

}  // namespace server::testing
