#include "server/rate_limits.h"

#include <string>

namespace server {

bool RateLimiter::allow_address(std::string_view address) {
  return allow("blockrise:rate:address:" + std::string(address), per_address_);
}

bool RateLimiter::allow_player(std::string_view player_id) {
  return allow("blockrise:rate:player:" + std::string(player_id), per_player_);
}

bool RateLimiter::allow_seeds(std::string_view player_id) {
  const std::string id(player_id);
  return allow("blockrise:rate:seeds:" + id, per_player_) &&
         allow("blockrise:rate:seeds-day:" + id, seeds_per_day_);
}

bool RateLimiter::allow(std::string_view key, RateLimit limit) {
  return store_.count_hit(key, limit.seconds) <= limit.requests;
}

}  // namespace server
