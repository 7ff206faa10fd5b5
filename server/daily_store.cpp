#include "server/daily_store.h"

#include <algorithm>
#include <array>

#include "server/daily.h"
#include "server/redis_reply.h"

namespace server {

namespace {

// KEYS: the day's board, players, the player's streak, the address's and the
// player's rate counters, the day's ranked runs. ARGV: id, score, day, seconds
// the board is kept, seconds the streak is kept, the counters' limits and
// windows, the run's digest. Returns nil for an unknown player, {5, ms left}
// or {6, ms left} for the address or the player over its rate, else {ranked,
// best, players above, name, last, streak}. The ranked run sent again (its
// answer was lost, or no replica confirmed it) is ranked again and counts no
// day twice. A late run (the day just before the current days) joins the run
// of days before it.
constexpr const char* kDailySubmitScript = R"lua(
if redis.call('HEXISTS', KEYS[2], ARGV[1]) == 0 then return false end
if tonumber(redis.call('GET', KEYS[4]) or '0') >= tonumber(ARGV[6]) then
  return {5, redis.call('PTTL', KEYS[4])}
end
if tonumber(redis.call('GET', KEYS[5]) or '0') >= tonumber(ARGV[8]) then
  return {6, redis.call('PTTL', KEYS[5])}
end
if redis.call('INCR', KEYS[4]) == 1 then redis.call('EXPIRE', KEYS[4], ARGV[7]) end
if redis.call('INCR', KEYS[5]) == 1 then redis.call('EXPIRE', KEYS[5], ARGV[9]) end
local ranked = redis.call('ZADD', KEYS[1], 'NX', ARGV[2], ARGV[1])
local again = ranked == 0 and redis.call('HGET', KEYS[6], ARGV[1]) == ARGV[10]
if ranked == 1 then redis.call('HSET', KEYS[6], ARGV[1], ARGV[10]) end
redis.call('EXPIRE', KEYS[1], ARGV[4])
redis.call('EXPIRE', KEYS[6], ARGV[4])
local s = redis.call('HMGET', KEYS[3], 'last', 'streak', 'prev_last', 'prev_streak')
local last, streak = tonumber(s[1] or '-2'), tonumber(s[2] or '0')
local prev_last, prev_streak = tonumber(s[3] or '-2'), tonumber(s[4] or '0')
if ranked == 1 then
  local day = tonumber(ARGV[3])
  if day == last + 1 then
    streak, last = streak + 1, day
  elseif day > last + 1 then
    prev_last, prev_streak = last, streak
    streak, last = 1, day
  elseif day == last - streak then
    streak = streak + 1
    if prev_last == day - 1 then
      streak, prev_last, prev_streak = streak + prev_streak, -2, 0
    end
  end
  redis.call('HSET', KEYS[3], 'last', last, 'streak', streak, 'prev_last', prev_last,
             'prev_streak', prev_streak)
  redis.call('EXPIRE', KEYS[3], ARGV[5])
end
if again then ranked = 1 end
local best = redis.call('ZSCORE', KEYS[1], ARGV[1])
return {ranked, best, redis.call('ZCOUNT', KEYS[1], '(' .. best, '+inf'),
        redis.call('HGET', KEYS[2], ARGV[1]), last, streak}
)lua";

constexpr long long kDaySeconds = 86400;
// Long enough for a late run to find the days before it.
constexpr long long kStreakKeptSeconds = 7 * kDaySeconds;

}  // namespace

std::string DailyStore::board_key(long long day) {
  return "blockrise:daily:" + date_of(day);
}

std::string DailyStore::runs_key(long long day) {
  return "blockrise:daily-runs:" + date_of(day);
}

std::string DailyStore::streak_key(std::string_view id) {
  return "blockrise:streak:" + std::string(id);
}

Streak current_streak(const Streak& kept, long long today) {
  if (kept.last < today - 1 || kept.last > today) return {0, kept.last};
  return kept;
}

DailySubmitted DailyStore::submit(long long day, std::string_view id, long long score,
                                  std::string_view digest, long long now_seconds,
                                  const Counter& address, const Counter& player) {
  const std::string board = board_key(day);
  const std::string runs = runs_key(day);
  const std::string streak = streak_key(id);
  // The board goes by itself a few days after its day ends, by the server's clock.
  const long long kept_for = std::max(1LL, (day + 1 + kDailyKeptDays) * kDaySeconds - now_seconds);
  const std::vector<std::string> numbers = {
      std::to_string(score),         std::to_string(day),
      std::to_string(kept_for),      std::to_string(kStreakKeptSeconds),
      std::to_string(address.limit), std::to_string(address.seconds),
      std::to_string(player.limit),  std::to_string(player.seconds)};
  const Reply reply = store_.eval(
      kDailySubmitScript,
      {board, Store::kPlayersKey, streak, address.key, player.key, runs, id, numbers[0], numbers[1],
       numbers[2], numbers[3], numbers[4], numbers[5], numbers[6], numbers[7], digest},
      6, true);
  using Outcome = DailySubmitted::Outcome;
  if (reply->type == REDIS_REPLY_NIL) return {Outcome::UnknownPlayer, {}, {}, 0};
  expect_elements(reply.get(), 2);
  if (reply->elements == 2) {
    const long long code = integer_of(reply->element[0]);
    const Outcome outcome = code == 5 ? Outcome::AddressOverRate : Outcome::PlayerOverRate;
    return {outcome, {}, {}, std::max(integer_of(reply->element[1]), 0LL)};
  }
  if (reply->elements != 6) throw StoreError("Redis answered an unexpected shape");
  const bool ranked = integer_of(reply->element[0]) == 1;
  Standing standing{integer_of(reply->element[2]) + 1, integer_of(reply->element[1]),
                    text_of(reply->element[3])};
  const Streak kept{static_cast<int>(integer_of(reply->element[5])), integer_of(reply->element[4])};
  return {ranked ? Outcome::Ranked : Outcome::Practice, std::move(standing), kept, 0};
}

std::vector<Entry> DailyStore::top(long long day, int limit) {
  return store_.top_at(board_key(day), limit);
}

std::optional<Standing> DailyStore::standing(long long day, std::string_view id) {
  return store_.standing_at(board_key(day), id);
}

Streak DailyStore::streak(std::string_view id, long long today) {
  const std::string key = streak_key(id);
  const Reply reply =
      store_.eval("return redis.call('HMGET', KEYS[1], 'last', 'streak')", {key}, 1);
  expect_elements(reply.get(), 2);
  if (reply->element[0]->type == REDIS_REPLY_NIL || reply->element[1]->type == REDIS_REPLY_NIL)
    return {};
  const Streak kept{static_cast<int>(integer_of(reply->element[1])), integer_of(reply->element[0])};
  return current_streak(kept, today);
}

}  // namespace server
