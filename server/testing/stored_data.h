#pragma once

#include <map>
#include <string>

#include "server/redis.h"

namespace server::testing {

// Everything the leaderboard keeps in Redis but the rate counters, key by
// key as text (a hash's or a sorted set's members in order), so two looks
// tell whether a request stored anything.
std::map<std::string, std::string> stored_data(const RedisAddress& address);

}  // namespace server::testing
