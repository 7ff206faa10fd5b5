/*
 * Turns the command line into Settings, or into a sentence saying what is wrong with it.
 * parse_settings starts from the defaults in Settings and looks flags up in a table that pairs
 * each with a function, which checks the value and stores it. The read_ helpers return false for a
 * bad value, and the first failure ends parsing. A few values go through int locals and are copied
 * to their fields after the loop, which is where one window length reaches four limits.
 */
#include "server/settings.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>

#include "server/client_address.h"

namespace server {

// The values in parentheses are plain text: nothing ties them to the defaults in Settings, so keep
// them in step by hand. A new flag needs an entry here as well as its handling in parse_settings.
const char* const kUsage =
    "usage: blockrise-server [--flag value]...\n"
    "  --listen ADDRESS       address to listen on (127.0.0.1)\n"
    "  --port N               port to listen on (8000)\n"
    "  --redis-host HOST      Redis host (127.0.0.1)\n"
    "  --redis-port N         Redis port (6380)\n"
    "  --sentinels LIST       HOST:PORT,... of Sentinels that name the Redis primary, which\n"
    "                         --redis-host and --redis-port then do not; they take the\n"
    "                         Redis password too (none)\n"
    "  --sentinel-master NAME the name the Sentinels watch the primary by (blockrise)\n"
    "  --wait-replicas N      replicas that must hold a write before it is acknowledged (0)\n"
    "  --wait-ms N            how long a write waits for them before it is pending (1000)\n"
    "  --trusted-proxies LIST addresses of proxies whose X-Forwarded-For names the client,\n"
    "                         comma-separated (none: the TCP peer is the client)\n"
    "  --secrets FILE         owner-only file of the signing key and the Redis password,\n"
    "                         made at first start (build/serve/secrets.json)\n"
    "  --leaderboard ID       the one leaderboard id (leaderboard-placeholder)\n"
    "  --body-cap BYTES       largest request body but a score's (4096)\n"
    "  --score-body-cap BYTES largest score submission, its game log included (2097152)\n"
    "  --start-balance N      diamonds a game's log may say it started with, or the\n"
    "                         player's carry when that is more (100000)\n"
    "  --earned-per-game N    diamonds from videos, breaks and gifts one game may claim (50000)\n"
    "  --earned-per-day N     diamonds from outside the rules a player may claim a day, a\n"
    "                         start balance beyond the carry included (50000)\n"
    "  --continues-per-game N continues one game may play (10)\n"
    "  --seeds-per-request N  seeds handed out at a time (3)\n"
    "  --seed-requests-per-day N  seed requests a player may make in a day (20)\n"
    "  --rate-window SECONDS  length of a rate-limit window (60)\n"
    "  --address-limit N      API requests per address and window (120)\n"
    "  --player-limit N       score submissions, and apart seed requests, per player and\n"
    "                         window (30)\n"
    "  --token-days N         days a new player's token is good for (365)\n"
    "  --old-tokens-until DATE  last day, YYYY-MM-DD in UTC, that tokens from before expiry\n"
    "                         and key ids are taken (2027-12-31)\n"
    "  --players-per-address N  new players one address may make at once (10)\n"
    "  --player-refill-seconds N  seconds until an address may make one more player (360)\n"
    "  --static DIR           folder served for GET paths outside /api, '' for none (web/dist)\n"
    "  --threads N            threads for the API's work on Redis (16)\n"
    "  --io-threads N         threads for the connections' events (2)\n"
    "  --replay-threads N     threads that replay submitted games (2)\n"
    "  --replay-queue N       submissions that may wait for a replay thread (64)\n"
    "  --replay-wait-ms N     how long one may wait before it is answered 503 (2000)\n"
    "  --header-seconds N     time for a request's header block (5)\n"
    "  --connections N        open connections in all (4096)\n"
    "  --connections-per-address N  open connections of one address (64)\n"
    "  --refusal-limit N      refused requests per address and window, then 429 (120)\n"
    "  --static-limit N       requests for the page's files per address and window (600)\n"
    "  --transfer-misses N    wrong transfer codes per address and hour (10)\n"
    "  --init-secrets         make the secrets file if it is missing, then exit\n"
    "  --rotate-token-key     add a new token key to the secrets file and make it current,\n"
    "                         keeping the others so their tokens stay good; then exit.\n"
    "                         Restart every server that reads the file\n"
    "  --retire-token-key ID  drop a kept token key that is not current: its tokens are\n"
    "                         refused once the servers restart; then exit\n"
    "  --revoke-player ID     refuse every token of the player from now on, then exit\n"
    "  --revoke-token TOKEN   refuse this one token from now on, then exit\n";

namespace {

// Accepts text that is a number from its first character to its last, within low..high, both
// included. from_chars skips no spaces and takes no plus sign, so " 80", "+80" and "80x" all fail.
// On failure `out` keeps its value. The bounds and `out` must have one type, as Number is deduced
// from each.
template <typename Number>
bool read_int(const std::string& text, Number low, Number high, Number& out) {
  Number value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return false;
  out = value;
  return true;
}

// One to 64 ASCII letters, digits, dashes, underscores or dots. With no slash among them, an id
// stays one part of a route's path.
bool is_board_id(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// The end of a day written YYYY-MM-DD, UTC, in seconds since 1970.
bool read_day_end(const std::string& text, std::int64_t& out) {
  int year = 0;
  unsigned month = 0;
  unsigned day = 0;
  // The length and dashes are checked first, so each substr below lies within the text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
      !read_int(text.substr(0, 4), 1970, 9999, year) ||
      !read_int(text.substr(5, 2), 1u, 12u, month) || !read_int(text.substr(8, 2), 1u, 31u, day))
    return false;
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                         std::chrono::day(day)};
  // Catches days that fit 1 to 31 but not the month, such as 2027-02-30.
  if (!date.ok()) return false;
  // The result is the first second after the day: 1970-01-01 gives 86400. The whole named day thus
  // lies before it.
  const std::chrono::sys_seconds end = std::chrono::sys_days(date) + std::chrono::days(1);
  out = end.time_since_epoch().count();
  return true;
}

// HOST:PORT,HOST:PORT...; [V6]:PORT for an IPv6 address.
bool read_endpoints(const std::string& text, std::vector<Endpoint>& out) {
  out.clear();
  // `start` may equal the size, so empty text or a trailing comma still yields an empty item,
  // which is refused. After the last item `comma` is the size and `start` goes one past it, ending
  // the loop: "a:1,b:2" moves `start` from 0 to 4 to 8.
  for (size_t start = 0; start <= text.size();) {
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    // The last colon, since an IPv6 host has colons of its own: "[::1]:6380" splits into "[::1]"
    // and 6380, and the brackets come off below.
    const size_t colon = item.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string host = item.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
      host = host.substr(1, host.size() - 2);
    Endpoint endpoint{host, 0};
    // Port 0 is refused here, unlike for --port, as these are ports to connect to.
    if (!read_int(item.substr(colon + 1), 1, 65535, endpoint.port)) return false;
    out.push_back(std::move(endpoint));
    start = comma + 1;
  }
  return !out.empty() && out.size() <= 16;
}

bool read_addresses(const std::string& text, std::vector<std::string>& out) {
  out.clear();
  for (size_t start = 0; start <= text.size();) {
    const size_t comma = std::min(text.find(',', start), text.size());
    // Keeps the form canonical_address returns, not the text as typed; one entry it gives nothing
    // for spoils the whole list.
    const std::optional<std::string> address = canonical_address(text.substr(start, comma - start));
    if (!address) return false;
    out.push_back(*address);
    start = comma + 1;
  }
  return out.size() <= 64;
}

}  // namespace

std::variant<Settings, std::string> parse_settings(const std::vector<std::string>& args) {
  Settings s;
  // Locals for flags whose fields have another type or, for the window, are several. They start at
  // defaults, so an absent flag still has a value to copy back after the loop.
  int window = s.per_address.seconds;
  int body_cap = static_cast<int>(s.body_cap);
  int score_body_cap = static_cast<int>(s.score_body_cap);
  int header_seconds = static_cast<int>(
      std::chrono::duration_cast<std::chrono::seconds>(s.http.header_time).count());
  // Typed to match the diamond fields, as `integer` deduces one Number from the field and both
  // bounds; a bare 0 would not compile.
  constexpr std::int64_t kNoDiamonds = 0;
  constexpr std::int64_t kMaxDiamonds = 1'000'000'000'000;
  // Makes the checker for a numeric flag. It holds the field by reference and the bounds by value,
  // so it may be called only while `s` and the locals live, which keeping the table local ensures.
  const auto integer = []<typename Number>(Number& field, Number low, Number high) {
    return [&field, low, high](const std::string& v) { return read_int(v, low, high, field); };
  };
  // Each function checks a value, stores it and returns whether it was good. Text flags assign
  // before they test, which leaves a bad value in `s`, but a false result discards `s` as a whole.
  // --static returns true for any text, the empty one included.
  const std::map<std::string, std::function<bool(const std::string&)>> flags = {
      {"--listen", [&](const std::string& v) { return !(s.listen_address = v).empty(); }},
      {"--port", integer(s.port, 0, 65535)},
      {"--redis-host", [&](const std::string& v) { return !(s.redis_host = v).empty(); }},
      {"--redis-port", integer(s.redis_port, 1, 65535)},
      {"--sentinels", [&](const std::string& v) { return read_endpoints(v, s.sentinels); }},
      {"--sentinel-master", [&](const std::string& v) { return !(s.sentinel_master = v).empty(); }},
      {"--wait-replicas", integer(s.wait_replicas, 0, 16)},
      {"--wait-ms", integer(s.wait_ms, 1, 60'000)},
      {"--trusted-proxies",
       [&](const std::string& v) { return read_addresses(v, s.trusted_proxies); }},
      {"--secrets", [&](const std::string& v) { return !(s.secrets_file = v).empty(); }},
      {"--leaderboard", [&](const std::string& v) { return is_board_id(s.leaderboard = v); }},
      {"--body-cap", integer(body_cap, 64, 16 << 20)},
      {"--score-body-cap", integer(score_body_cap, 64, 64 << 20)},
      {"--start-balance", integer(s.replay_limits.start_balance, kNoDiamonds, kMaxDiamonds)},
      {"--earned-per-game", integer(s.replay_limits.earned_per_game, kNoDiamonds, kMaxDiamonds)},
      {"--earned-per-day", integer(s.earned_per_day, kNoDiamonds, kMaxDiamonds)},
      {"--continues-per-game", integer(s.replay_limits.continues_per_game, 0, 1 << 30)},
      {"--seeds-per-request", integer(s.seeds_per_request, 1, 100)},
      {"--seed-requests-per-day", integer(s.seeds_per_day.requests, 1, 1 << 20)},
      {"--rate-window", integer(window, 1, 86400)},
      {"--address-limit", integer(s.per_address.requests, 1, 1 << 30)},
      {"--player-limit", integer(s.per_player.requests, 1, 1 << 30)},
      {"--token-days", integer(s.token_days, 1, 100 * 365)},
      {"--old-tokens-until",
       [&](const std::string& v) { return read_day_end(v, s.old_tokens_until); }},
      {"--players-per-address", integer(s.players_per_address, 1, 1 << 20)},
      {"--player-refill-seconds", integer(s.player_refill_seconds, 1, 86400)},
      {"--retire-token-key",
       [&](const std::string& v) {
         KeyId id = 0;
         // The comma expression yields true after the assignment, so id 0 counts as a good value
         // too.
         return read_int(v, KeyId{0}, std::numeric_limits<KeyId>::max(), id) &&
                (s.retire_token_key = id, true);
       }},
      {"--revoke-player", [&](const std::string& v) { return !(s.revoke_player = v).empty(); }},
      {"--revoke-token", [&](const std::string& v) { return !(s.revoke_token = v).empty(); }},
      {"--static", [&](const std::string& v) { return (s.static_dir = v), true; }},
      {"--threads", integer(s.threads, 1, 1024)},
      {"--io-threads", integer(s.io_threads, 1, 64)},
      {"--replay-threads", integer(s.replay_threads, 1, 256)},
      {"--replay-queue", integer(s.replay_queue, 1, 1 << 16)},
      {"--replay-wait-ms", integer(s.replay_wait_ms, 1, 600'000)},
      {"--header-seconds", integer(header_seconds, 1, 600)},
      {"--connections", integer(s.http.connections, 1, 1 << 20)},
      {"--connections-per-address", integer(s.http.connections_per_address, 1, 1 << 20)},
      {"--refusal-limit", integer(s.refusals_per_address.requests, 1, 1 << 30)},
      {"--static-limit", integer(s.static_per_address.requests, 1, 1 << 30)},
      {"--transfer-misses", integer(s.transfer_misses.requests, 1, 1 << 20)},
  };
  for (size_t i = 0; i < args.size(); ++i) {
    // Flags without a value are handled before the table, whose entries take the next argument as
    // theirs.
    if (args[i] == "--init-secrets") {
      s.init_secrets = true;
      continue;
    }
    if (args[i] == "--rotate-token-key") {
      s.rotate_token_key = true;
      continue;
    }
    // Names match exactly and in full, so "--port=80" is unknown; it must be two arguments.
    const auto flag = flags.find(args[i]);
    if (flag == flags.end()) return "unknown flag " + args[i];
    if (i + 1 == args.size()) return args[i] + " needs a value";
    // ++i moves on to the value, so i - 1 is the flag again in the message, which leaves the value
    // out. A flag given twice is applied twice, and the later value wins.
    if (!flag->second(args[++i])) return "bad value for " + args[i - 1];
  }
  s.body_cap = static_cast<std::size_t>(body_cap);
  s.score_body_cap = static_cast<std::size_t>(score_body_cap);
  // --rate-window sets these four limits alike; the daily seed requests and the transfer misses
  // are not touched by it.
  s.per_address.seconds = window;
  s.per_player.seconds = window;
  s.refusals_per_address.seconds = window;
  s.static_per_address.seconds = window;
  s.http.header_time = std::chrono::seconds(header_seconds);
  return s;
}

}  // namespace server
