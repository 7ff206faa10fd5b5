#include "server/store.h"

#include <charconv>
#include <cmath>

namespace server {

namespace {

// KEYS: board, players, the day's claims. ARGV: id, score, game, earned, cap
// per day, seconds the claims are kept. Returns {best, players above, name},
// nil for an unknown player, 0 for a claim over the cap.
constexpr const char* kSubmitScript = R"lua(
if redis.call('HEXISTS', KEYS[2], ARGV[1]) == 0 then return false end
local earned = tonumber(ARGV[4])
local before = tonumber(redis.call('HGET', KEYS[3], ARGV[3]) or '0')
if earned > before then
  local total = tonumber(redis.call('HGET', KEYS[3], 'total') or '0') - before + earned
  if total > tonumber(ARGV[5]) then return 0 end
  redis.call('HSET', KEYS[3], ARGV[3], ARGV[4], 'total', total)
  redis.call('EXPIRE', KEYS[3], ARGV[6])
end
redis.call('ZADD', KEYS[1], 'GT', ARGV[2], ARGV[1])
local best = redis.call('ZSCORE', KEYS[1], ARGV[1])
return {best, redis.call('ZCOUNT', KEYS[1], '(' .. best, '+inf'), redis.call('HGET', KEYS[2], ARGV[1])}
)lua";

// KEYS: board, players. ARGV: id. Returns {best, players above, name} or nil.
constexpr const char* kStandingScript = R"lua(
local best = redis.call('ZSCORE', KEYS[1], ARGV[1])
local name = redis.call('HGET', KEYS[2], ARGV[1])
if not best or not name then return false end
return {best, redis.call('ZCOUNT', KEYS[1], '(' .. best, '+inf'), name}
)lua";

// KEYS: board, players. ARGV: count. Returns id, best, name, id, best, name...
constexpr const char* kTopScript = R"lua(
local ranked = redis.call('ZREVRANGE', KEYS[1], 0, tonumber(ARGV[1]) - 1, 'WITHSCORES')
local out = {}
for i = 1, #ranked, 2 do
  out[#out + 1] = ranked[i]
  out[#out + 1] = ranked[i + 1]
  out[#out + 1] = redis.call('HGET', KEYS[2], ranked[i]) or ''
end
return out
)lua";

// KEYS: counter. ARGV: seconds.
constexpr const char* kHitScript = R"lua(
local hits = redis.call('INCR', KEYS[1])
if hits == 1 then redis.call('EXPIRE', KEYS[1], ARGV[1]) end
return hits
)lua";

// A day's claims outlive the day wherever in it they started.
constexpr const char* kClaimsKeptFor = "172800";

std::string text_of(const redisReply* reply) {
  if (reply->type != REDIS_REPLY_STRING && reply->type != REDIS_REPLY_STATUS)
    throw StoreError("Redis answered an unexpected type");
  return std::string(reply->str, reply->len);
}

long long integer_of(const redisReply* reply) {
  if (reply->type == REDIS_REPLY_INTEGER) return reply->integer;
  // Redis writes a sorted set's scores as text; ours are whole numbers.
  const std::string text = text_of(reply);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    throw StoreError("Redis answered a score that is not a number");
  return std::llround(value);
}

void expect_elements(const redisReply* reply, size_t multiple) {
  if (reply->type != REDIS_REPLY_ARRAY || reply->elements % multiple != 0)
    throw StoreError("Redis answered an unexpected shape");
}

std::optional<Standing> standing_of(const Reply& reply) {
  if (reply->type == REDIS_REPLY_NIL) return std::nullopt;
  expect_elements(reply.get(), 3);
  if (reply->elements != 3) throw StoreError("Redis answered an unexpected shape");
  return Standing{integer_of(reply->element[1]) + 1, integer_of(reply->element[0]),
                  text_of(reply->element[2])};
}

}  // namespace

std::string Store::board_key(std::string_view board) {
  return "blockrise:best:" + std::string(board);
}

bool Store::healthy() {
  try {
    return text_of(redis_.command({"PING"}).get()) == "PONG";
  } catch (const StoreError&) {
    return false;
  }
}

void Store::add_player(std::string_view id, std::string_view display_name) {
  redis_.command({"HSET", kPlayersKey, id, display_name});
}

std::string Store::earned_key(std::string_view id, long long day) {
  return "blockrise:earned:" + std::string(id) + ":" + std::to_string(day);
}

Submitted Store::submit_best(std::string_view board, std::string_view id, long long score,
                             const Claim& claim) {
  const std::string key = board_key(board);
  const std::string claims = earned_key(id, claim.day);
  const std::string score_text = std::to_string(score);
  const std::string earned = std::to_string(claim.earned);
  const std::string cap = std::to_string(claim.cap_per_day);
  const Reply reply = redis_.command({"EVAL", kSubmitScript, "3", key, kPlayersKey, claims, id,
                                      score_text, claim.game, earned, cap, kClaimsKeptFor});
  if (reply->type == REDIS_REPLY_INTEGER) return {Submitted::Outcome::OverDailyCap, {}};
  std::optional<Standing> standing = standing_of(reply);
  if (!standing) return {Submitted::Outcome::UnknownPlayer, {}};
  return {Submitted::Outcome::Stored, std::move(*standing)};
}

std::vector<Entry> Store::top(std::string_view board, int limit) {
  const std::string key = board_key(board);
  const std::string count = std::to_string(limit);
  const Reply reply = redis_.command({"EVAL", kTopScript, "2", key, kPlayersKey, count});
  expect_elements(reply.get(), 3);
  std::vector<Entry> entries;
  for (size_t i = 0; i < reply->elements; i += 3) {
    Entry entry{static_cast<long long>(entries.size()) + 1, text_of(reply->element[i]),
                text_of(reply->element[i + 2]), integer_of(reply->element[i + 1])};
    if (!entries.empty() && entries.back().score == entry.score) entry.rank = entries.back().rank;
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::optional<Standing> Store::standing(std::string_view board, std::string_view id) {
  const std::string key = board_key(board);
  return standing_of(redis_.command({"EVAL", kStandingScript, "2", key, kPlayersKey, id}));
}

long long Store::count_hit(std::string_view key, int seconds) {
  const std::string window = std::to_string(seconds);
  return integer_of(redis_.command({"EVAL", kHitScript, "1", key, window}).get());
}

}  // namespace server
