#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "server/store.h"
#include "server/testing/api_client.h"
#include "server/testing/test_server.h"

namespace server::testing {

inline constexpr const char* kBoard = "leaderboard-placeholder";
inline const std::string kScores = std::string("/api/v1/leaderboards/") + kBoard + "/scores";
inline const std::string kTop = std::string("/api/v1/leaderboards/") + kBoard + "/top";
inline const std::string kPlayers = std::string("/api/v1/leaderboards/") + kBoard + "/players/";
inline constexpr const char* kSeeds = "/api/v1/seeds";

// The server on its own Redis, a client, and a look straight into Redis.
class LeaderboardTest : public ::testing::Test {
 protected:
  // An integer reply, or the count of an array's elements.
  long long redis_integer(const std::vector<std::string_view>& command) {
    RedisConnection connection(server.redis().address());
    const Reply reply = connection.command(command);
    return reply->type == REDIS_REPLY_ARRAY ? static_cast<long long>(reply->elements)
                                            : reply->integer;
  }
  long long players_stored() { return redis_integer({"HLEN", Store::kPlayersKey}); }
  long long scores_stored() { return redis_integer({"ZCARD", Store::board_key(kBoard)}); }
  // The days' diamond claims kept, of every player.
  long long claims_stored() { return redis_integer({"KEYS", "blockrise:earned:*"}); }

  TestServer server;
  ApiClient api{server.port()};
};

}  // namespace server::testing
