#pragma once

#include <string_view>

#include "server/store.h"

namespace server {

// At most `requests` in each window of `seconds`, counted from the window's first request.
struct RateLimit {
  int requests = 0;
  int seconds = 0;
};

// Counters in Redis, so every server in front of the same Redis shares them.
class RateLimiter {
 public:
  RateLimiter(Store& store, RateLimit per_address, RateLimit per_player, RateLimit seeds_per_day)
      : store_(store),
        per_address_(per_address),
        per_player_(per_player),
        seeds_per_day_(seeds_per_day) {}

  // Counts the request and tells whether it is within the limit.
  bool allow_address(std::string_view address);
  // A player's submissions and seed requests are counted apart, each within the player
  // limit; seed requests also within the day's.
  bool allow_player(std::string_view player_id);
  bool allow_seeds(std::string_view player_id);

 private:
  bool allow(std::string_view key, RateLimit limit);

  Store& store_;
  RateLimit per_address_;
  RateLimit per_player_;
  RateLimit seeds_per_day_;
};

}  // namespace server
