#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "rules/replay.h"
#include "server/http/limits.h"
#include "server/primary.h"
#include "server/rate_limits.h"
#include "server/tokens.h"

namespace server {

struct Settings {
  std::string listen_address = "127.0.0.1";
  int port = 8000;
  std::string redis_host = "127.0.0.1";
  int redis_port = 6380;
  // With Sentinels, the primary is where they say (primary.h), redis_host
  // and redis_port are unused, and a write is acknowledged once
  // `wait_replicas` replicas hold it, waiting at most `wait_ms`.
  std::vector<Endpoint> sentinels;
  std::string sentinel_master = "blockrise";
  int wait_replicas = 0;
  int wait_ms = 1000;
  // Proxies whose X-Forwarded-For names the client (client_address.h).
  std::vector<std::string> trusted_proxies;
  // Holds the signing key and the Redis password (see secrets.h).
  std::filesystem::path secrets_file = "build/serve/secrets.json";
  // The game's leaderboard id (kLeaderboardId of src/platform/settings.h).
  std::string leaderboard = "leaderboard-placeholder";
  std::size_t body_cap = 4096;
  // A score's body carries its game's log: a 10,000-turn log is about 150 KB.
  std::size_t score_body_cap = 2 << 20;
  // What a replay takes on trust from one log. Its start balance is the most
  // a game may begin with when the player's carry is less.
  rules::ReplayLimits replay_limits;
  // Diamonds from outside the rules one player may claim a day, over all
  // games, a start balance beyond the carry included.
  std::int64_t earned_per_day = 50'000;
  // Seeds handed out at a time.
  int seeds_per_request = 3;
  RateLimit per_address{120, 60};
  RateLimit per_player{30, 60};
  // Seed requests a player may make a day: a client sees each seed's blocks
  // before it plays them, so its choice among seeds is bounded here.
  RateLimit seeds_per_day{20, 86400};
  // A player's token is good for this many days from the player's making.
  int token_days = 365;
  // Tokens from before expiry and key ids are taken until this time (seconds
  // since 1970), then their players make new ones: the end of 2027-12-31 UTC.
  std::int64_t old_tokens_until =
      std::chrono::sys_seconds(std::chrono::sys_days(std::chrono::year(2028) / 1 / 1))
          .time_since_epoch()
          .count();
  // Players one address may make at once, and the seconds until it may make
  // one more (creation_budget.h).
  int players_per_address = 10;
  int player_refill_seconds = 360;
  // Served for GET paths outside /api; none when empty.
  std::filesystem::path static_dir = "web/dist";
  // Refused requests an address may make a window (counted in memory), and
  // requests for the page's files.
  RateLimit refusals_per_address{120, 60};
  RateLimit static_per_address{600, 60};
  // Wrong transfer codes an address may try an hour.
  RateLimit transfer_misses{10, 3600};
  // Threads for the connections' events, for the API's work on Redis, and
  // for replays, which wait at most `replay_queue` deep and `replay_wait_ms`
  // long before a 503.
  int io_threads = 2;
  int threads = 16;
  int replay_threads = 2;
  int replay_queue = 64;
  int replay_wait_ms = 2000;
  http::Limits http;
  // The time the daily's day and its boards' expiry are read from; tests move it.
  std::function<std::chrono::system_clock::time_point()> clock = [] {
    return std::chrono::system_clock::now();
  };
  // Only make the secrets file when it is missing, then exit.
  bool init_secrets = false;
  // Jobs on the secrets file or in Redis instead of serving, then exit: add a
  // token key and make it current, drop a kept one, refuse a player's tokens
  // or one token from now on.
  bool rotate_token_key = false;
  std::optional<KeyId> retire_token_key;
  std::string revoke_player;
  std::string revoke_token;
};

// The command line's settings over the defaults; the error names the bad flag.
std::variant<Settings, std::string> parse_settings(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace server
