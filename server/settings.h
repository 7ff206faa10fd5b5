#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "rules/replay.h"
#include "server/http/limits.h"
#include "server/rate_limits.h"

namespace server {

struct Settings {
  std::string listen_address = "127.0.0.1";
  int port = 8000;
  std::string redis_host = "127.0.0.1";
  int redis_port = 6380;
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
  // Served for GET paths outside /api; none when empty.
  std::filesystem::path static_dir = "web/dist";
  // Refused requests an address may make a window (counted in memory), and
  // requests for the page's files.
  RateLimit refusals_per_address{120, 60};
  RateLimit static_per_address{600, 60};
  // Threads for the connections' events, for the API's work on Redis, and
  // for replays, which wait at most `replay_queue` deep and `replay_wait_ms`
  // long before a 503.
  int io_threads = 2;
  int threads = 16;
  int replay_threads = 2;
  int replay_queue = 64;
  int replay_wait_ms = 2000;
  http::Limits http;
  // Only make the secrets file when it is missing, then exit.
  bool init_secrets = false;
};

// The command line's settings over the defaults; the error names the bad flag.
std::variant<Settings, std::string> parse_settings(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace server
