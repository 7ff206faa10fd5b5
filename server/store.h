#pragma once

#include <cstdint>
#include <map>
#include <mutex>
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

// A replayed game as a submission brings it, for the checks that span games:
// the seed's ticket and how far the log goes, the diamonds it began and ended
// with, those it claims from outside the rules and its daily gifts.
struct Played {
  std::string game;  // the seed, 16 hex digits
  long long issue = 0;
  std::size_t events = 0;
  std::string digest;  // of the whole log (game_digest.h)
  std::int64_t start_balance = 0;
  std::int64_t balance = 0;
  std::int64_t earned = 0;
  int gifts = 0;
};

// The player's latest accepted game as the store held it when the submission
// was read; the submission is stored only while it still does.
struct KnownGame {
  long long issue = 0;
  std::size_t events = 0;
  std::string digest;
};

// What the store knows of a player when a submission comes.
struct Latest {
  bool player_known = false;
  std::optional<KnownGame> game;
};

// How much a submission is taken on trust across games, and today.
struct Allowance {
  long long day = 0;  // days since 1970-01-01, UTC
  // Diamonds from outside the rules a player may claim a day.
  std::int64_t earned_per_day = 0;
  // What a game may say it began with when the player's carry is less.
  std::int64_t start_balance = 0;
};

struct Submitted {
  enum class Outcome {
    Stored,
    UnknownPlayer,
    OverDailyCap,
    Changed,  // another submission of the player was stored since `known` was read
    StartOverCap,
    GiftsAtOnce,
    GiftToday,
    AddressOverRate,
    PlayerOverRate,
  };
  Outcome outcome = Outcome::Stored;
  Standing standing;             // when stored
  std::int64_t claimed = 0;      // the game's claim, start balance beyond the carry included
  long long retry_after_ms = 0;  // when over a rate
};

// A rate counter: at most `limit` hits in each window of `seconds`.
struct Counter {
  std::string key;
  int limit = 0;
  int seconds = 0;
};

// A hit on a counter: counted, or refused with the time left of its window.
struct Hit {
  bool counted = false;
  long long retry_after_ms = 0;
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
//   blockrise:issued:<player>  counter, the seeds issued to the player so far
//   blockrise:game:<player>  hash, the player's latest accepted game: issue,
//                            seed, events, digest, start_carry (the carry
//                            when it was first accepted), gifts; and what
//                            spans games: carry (the balance the latest
//                            submission ended with), gift_day
//   blockrise:earned:<player>:<day>  hash, game seed -> its claimed diamonds,
//                            and "total" -> their sum; expires after two days
//   blockrise:rate:<what>:<window>  counters of the rate limits
//   blockrise:revoked:player:<player>  set when every token of the player is refused
//   blockrise:revoked:token:<token id>  set when that token is refused; expires with it
// A rank is 1 + the number of players with a greater best, so equal bests
// share a rank; among themselves they are listed by id, the greater first
// (the reverse order Redis keeps equal scores in).
// Every method throws StoreError when Redis does not answer.
class Store {
 public:
  explicit Store(RedisPool& redis) : redis_(redis) {}

  bool healthy();
  // Whether Redis answers as a primary, which takes writes.
  bool primary();
  void add_player(std::string_view id, std::string_view display_name);
  // The seeds' issue numbers for `count` new ones: the first of them, or
  // nothing for a player the store does not know.
  std::optional<long long> issue(std::string_view id, int count);
  // Whether the player is known, and their latest accepted game if any.
  Latest latest_game(std::string_view id);
  // Keeps the greater of `score` and the player's best, the game as the
  // player's latest and its claim against the day's, all or nothing: nothing
  // for a player the store does not know, a latest game other than `known`,
  // a start balance over the carry and the cap, more than one new gift or a
  // second on one day, a claim over the day's cap, or either counter at its
  // limit. A stored submission counts one hit on each counter.
  Submitted submit_best(std::string_view board, std::string_view id, long long score,
                        const Played& played, const std::optional<KnownGame>& known,
                        const Allowance& allowance, const Counter& address, const Counter& player);
  std::vector<Entry> top(std::string_view board, int limit);
  // Nothing for an unknown player or one with no score on the board.
  std::optional<Standing> standing(std::string_view board, std::string_view id);
  // The same of the sorted set at `key` (the daily boards).
  std::vector<Entry> top_at(std::string_view key, int limit);
  std::optional<Standing> standing_at(std::string_view key, std::string_view id);
  // Counts one more hit in a window that starts at the first hit, unless the
  // counter is at its limit: then nothing is written.
  Hit count_hit(const Counter& counter);

  // Refuses every token of the player from now on.
  void revoke_player(std::string_view id);
  // Refuses the token of this id until it expires anyway (seconds since 1970).
  void revoke_token(std::string_view token_id, std::int64_t expires_at);
  // Whether the player's tokens, or this token (none when empty), are refused.
  bool revoked(std::string_view player_id, std::string_view token_id);

  static std::string board_key(std::string_view board);
  static std::string earned_key(std::string_view id, long long day);
  static std::string issued_key(std::string_view id);
  static std::string game_key(std::string_view id);
  static std::string revoked_player_key(std::string_view id);
  static std::string revoked_token_key(std::string_view token_id);
  static constexpr const char* kPlayersKey = "blockrise:players";

  // Runs a script by its digest once Redis knows it, so the script's text is
  // sent once, and again only after Redis forgot it (a restart). A script
  // that writes what must survive a failover is `replicated` (redis.h).
  Reply eval(const char* script, std::vector<std::string_view> keys_and_args, int keys,
             bool replicated = false);
  Reply command(const std::vector<std::string_view>& args) { return redis_.command(args); }

 private:
  RedisPool& redis_;
  std::mutex digests_mutex_;
  std::map<const char*, std::string> digests_;
};

}  // namespace server
