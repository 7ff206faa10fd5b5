#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/store.h"
#include "server/tokens.h"

namespace server {

// A seed for a game the leaderboard will rank, and the ticket that proves
// the server issued it to the player.
struct IssuedSeed {
  std::uint64_t seed = 0;
  std::string ticket;
};

// `count` fresh random seeds (libsodium) with the player's next issue
// numbers; nothing for a player the store does not know.
std::optional<std::vector<IssuedSeed>> issue_seeds(Store& store, const SigningKey& key,
                                                   std::string_view player_id, int count);

}  // namespace server
