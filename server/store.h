#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/redis.h"

namespace server {

// A player's best on a board and where it ranks.
struct Standing {
  long long rank = 0;
  long long score = 0;
  std::string display_name;
};

// Diamonds a submitted game claims from outside the rules, counted against
// the player's cap for the day. One game (its seed) counts once, at the most
// any of its submissions claimed.
struct Claim {
  std::string game;
  std::int64_t earned = 0;
  long long day = 0;  // days since 1970-01-01, UTC
  std::int64_t cap_per_day = 0;
};

struct Submitted {
  enum class Outcome { Stored, UnknownPlayer, OverDailyCap };
  Outcome outcome = Outcome::Stored;
  Standing standing;  // when stored
};

struct Entry {
  long long rank = 0;
  std::string id;
  std::string display_name;
  long long score = 0;
};

// The leaderboards in Redis. Keys:
//   blockrise:players        hash, player id -> display name
//   blockrise:best:<board>   sorted set, player id -> the player's best score
//   blockrise:earned:<player>:<day>  hash, game seed -> its claimed diamonds,
//                            and "total" -> their sum; expires after two days
//   blockrise:rate:<what>:<window>  counters of the rate limits
// A rank is 1 + the number of players with a greater best, so equal bests
// share a rank; among themselves they are listed by id, the greater first
// (the reverse order Redis keeps equal scores in).
// Every method throws StoreError when Redis does not answer.
class Store {
 public:
  explicit Store(RedisPool& redis) : redis_(redis) {}

  bool healthy();
  void add_player(std::string_view id, std::string_view display_name);
  // Keeps the greater of `score` and the player's best, and counts the claim,
  // both or neither: nothing for a player the store does not know or a claim
  // over the day's cap.
  Submitted submit_best(std::string_view board, std::string_view id, long long score,
                        const Claim& claim);
  std::vector<Entry> top(std::string_view board, int limit);
  // Nothing for an unknown player or one with no score on the board.
  std::optional<Standing> standing(std::string_view board, std::string_view id);
  // Counts one more hit in a window of `seconds` that starts at the first hit.
  long long count_hit(std::string_view key, int seconds);

  static std::string board_key(std::string_view board);
  static std::string earned_key(std::string_view id, long long day);
  static constexpr const char* kPlayersKey = "blockrise:players";

 private:
  RedisPool& redis_;
};

}  // namespace server
