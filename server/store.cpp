/*
 * Keeps players, boards, games, claims, rate counters and token refusals in Redis. Work that
 * checks before it writes runs as a Lua script, which Redis executes as one step, so two requests
 * can't both pass a check on the same old value. A submission takes two calls: latest_game reads
 * the player's last game, and submit_best passes it back so that the script can refuse if it has
 * changed since. Scripts go out by digest through `eval`, which caches the digests under a mutex;
 * new players, issue numbers and submissions are sent with the client's `replicated` call.
 */
#include "server/store.h"

#include <algorithm>
#include <array>

#include "server/redis_reply.h"

namespace server {

namespace {

// KEYS: board, players, the day's claims, the player's latest game. ARGV:
// id, score, game, issue, events, digest, start balance, end balance,
// earned, gifts, the latest game as read (issue, events, digest; '' for
// none), day, cap per day, start balance cap, seconds the claims are kept.
// KEYS 5 and 6: the address's and the player's rate counters; ARGV 18 to 21:
// their limits and windows in seconds.
// Returns {best, players above, name}, nil for an unknown player, or
// {refusal, claim}: 0 over the day's cap, 1 the latest game changed, 2 a
// start over the carry and the cap, 3 gifts at once, 4 a second gift today,
// or {5, ms left} for the address over its rate, {6, ms left} the player.
// Every check comes before the first write, so a refusal writes nothing; the
// counters count stored submissions.
constexpr const char* kSubmitScript = R"lua(
if redis.call('HEXISTS', KEYS[2], ARGV[1]) == 0 then return false end
if tonumber(redis.call('GET', KEYS[5]) or '0') >= tonumber(ARGV[18]) then
  return {5, redis.call('PTTL', KEYS[5])}
end
if tonumber(redis.call('GET', KEYS[6]) or '0') >= tonumber(ARGV[20]) then
  return {6, redis.call('PTTL', KEYS[6])}
end
local g = redis.call('HMGET', KEYS[4], 'issue', 'events', 'digest', 'carry', 'start_carry',
                     'gifts', 'gift_day')
if (g[1] or '') ~= ARGV[11] or (g[2] or '') ~= ARGV[12] or (g[3] or '') ~= ARGV[13] then
  return {1, 0}
end
local start_carry, gifts_before = 0, 0
if g[1] == ARGV[4] then
  start_carry, gifts_before = tonumber(g[5]), tonumber(g[6])
elseif g[4] then
  start_carry = tonumber(g[4])
end
local start = tonumber(ARGV[7])
local claim = tonumber(ARGV[9]) + math.max(0, start - start_carry)
if start > math.max(start_carry, tonumber(ARGV[16])) then return {2, claim} end
local new_gifts = tonumber(ARGV[10]) - gifts_before
if new_gifts > 1 then return {3, claim} end
if new_gifts == 1 and g[7] == ARGV[14] then return {4, claim} end
local before = tonumber(redis.call('HGET', KEYS[3], ARGV[3]) or '0')
local total = false
if claim > before then
  total = tonumber(redis.call('HGET', KEYS[3], 'total') or '0') - before + claim
  if total > tonumber(ARGV[15]) then return {0, claim} end
end
if redis.call('INCR', KEYS[5]) == 1 then redis.call('EXPIRE', KEYS[5], ARGV[19]) end
if redis.call('INCR', KEYS[6]) == 1 then redis.call('EXPIRE', KEYS[6], ARGV[21]) end
if total then
  redis.call('HSET', KEYS[3], ARGV[3], claim, 'total', total)
  redis.call('EXPIRE', KEYS[3], ARGV[17])
end
local gift_day = g[7] or ''
if new_gifts == 1 then gift_day = ARGV[14] end
redis.call('HSET', KEYS[4], 'issue', ARGV[4], 'seed', ARGV[3], 'events', ARGV[5],
           'digest', ARGV[6], 'carry', ARGV[8], 'start_carry', start_carry,
           'gifts', ARGV[10], 'gift_day', gift_day)
redis.call('ZADD', KEYS[1], 'GT', ARGV[2], ARGV[1])
local best = redis.call('ZSCORE', KEYS[1], ARGV[1])
return {best, redis.call('ZCOUNT', KEYS[1], '(' .. best, '+inf'), redis.call('HGET', KEYS[2], ARGV[1])}
)lua";

// KEYS: players, the player's latest game. ARGV: id. Returns its issue,
// events and digest (nils for none), nil for an unknown player.
constexpr const char* kLatestScript = R"lua(
if redis.call('HEXISTS', KEYS[1], ARGV[1]) == 0 then return false end
return redis.call('HMGET', KEYS[2], 'issue', 'events', 'digest')
)lua";

// KEYS: players, the player's issue counter. ARGV: id, count. Returns the
// last issue number, nil for an unknown player.
constexpr const char* kIssueScript = R"lua(
if redis.call('HEXISTS', KEYS[1], ARGV[1]) == 0 then return false end
return redis.call('INCRBY', KEYS[2], ARGV[2])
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

// KEYS: counter. ARGV: limit, seconds. Returns {1, 0} for a hit counted
// within the limit, {0, ms left of the window} when the limit is reached: a
// refused hit writes nothing.
constexpr const char* kHitScript = R"lua(
if tonumber(redis.call('GET', KEYS[1]) or '0') >= tonumber(ARGV[1]) then
  return {0, redis.call('PTTL', KEYS[1])}
end
if redis.call('INCR', KEYS[1]) == 1 then redis.call('EXPIRE', KEYS[1], ARGV[2]) end
return {1, 0}
)lua";

// A day's claims outlive the day wherever in it they started.
constexpr const char* kClaimsKeptFor = "172800";

// Reads the row that both the submit and the standing script return. Their ZCOUNT leaves out the
// player's own score, so the count plus one is the rank, and ties share it: among 90, 70, 70 and
// 50, both 70s have one player above and rank 2, and the 50 has rank 4.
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

// Asks the server for its own view: ROLE's first element is "master" on a primary and "slave" on a
// replica. The reply's type and length are tested before that element is read, and a StoreError
// counts as no.
bool Store::primary() {
  try {
    const Reply role = redis_.command({"ROLE"});
    return role->type == REDIS_REPLY_ARRAY && role->elements > 0 &&
           text_of(role->element[0]) == "master";
  } catch (const StoreError&) {
    return false;
  }
}

// The scripts look ids up in this hash, so a player must be added before issue, latest_game or
// submit_best know the id. HSET overwrites, so adding an id again changes its name.
void Store::add_player(std::string_view id, std::string_view display_name) {
  redis_.replicated({"HSET", kPlayersKey, id, display_name});
}

// Names a hash for one player and day, with a field for each game holding its highest claim, and
// `total`, their sum. As the day is in the key, a new day starts from nothing and old ones expire
// by themselves.
std::string Store::earned_key(std::string_view id, long long day) {
  return "blockrise:earned:" + std::string(id) + ":" + std::to_string(day);
}

// The counter gets no expiry: starting over would hand out issue numbers already in use.
std::string Store::issued_key(std::string_view id) {
  return "blockrise:issued:" + std::string(id);
}

// One hash per player, overwritten by each stored submission, so only the latest game can be
// compared or continued.
std::string Store::game_key(std::string_view id) {
  return "blockrise:game:" + std::string(id);
}

std::optional<long long> Store::issue(std::string_view id, int count) {
  const std::string counter = issued_key(id);
  const std::string how_many = std::to_string(count);
  const Reply reply = eval(kIssueScript, {kPlayersKey, counter, id, how_many}, 2, true);
  if (reply->type == REDIS_REPLY_NIL) return std::nullopt;
  // INCRBY returns the last number of the block, and the caller gets the first: with the counter
  // at 7 and a count of 3 it answers 10, and 10 - 3 + 1 = 8, so 8, 9 and 10 are this caller's.
  // Callers at the same moment get separate blocks.
  return integer_of(reply.get()) - count + 1;
}

Latest Store::latest_game(std::string_view id) {
  const std::string key = game_key(id);
  const Reply reply = eval(kLatestScript, {kPlayersKey, key, id}, 2);
  // An unknown player gives a default Latest, which differs from a known player without a game,
  // who gets `true` and no game.
  if (reply->type == REDIS_REPLY_NIL) return {};
  expect_elements(reply.get(), 3);
  if (reply->elements != 3) throw StoreError("Redis answered an unexpected shape");
  // HMGET answers nils for a missing hash, and the submit script writes the three fields together,
  // so the first one speaks for all.
  if (reply->element[0]->type == REDIS_REPLY_NIL) return {true, std::nullopt};
  return {true, KnownGame{integer_of(reply->element[0]),
                          static_cast<std::size_t>(integer_of(reply->element[1])),
                          text_of(reply->element[2])}};
}

// `known` has to be what latest_game returned when this submission was judged. The script compares
// its issue, events and digest with the stored game and answers Changed if another submission came
// in between, so a verdict reached against an outdated game is not stored.
Submitted Store::submit_best(std::string_view board, std::string_view id, long long score,
                             const Played& played, const std::optional<KnownGame>& known,
                             const Allowance& allowance, const Counter& address,
                             const Counter& player) {
  const std::string key = board_key(board);
  // A claim is what was earned plus the part of the start balance beyond the carry: 100 earned, a
  // start of 800 and a carry of 500 make 100 + 300 = 400. Only growth counts against the day: if
  // this game had already claimed 250 and the total is 1000, the new total is 1000 - 250 + 400 =
  // 1150.
  const std::string claims = earned_key(id, allowance.day);
  // For a new issue the carry is the balance the last game ended with, or 0 without one. A further
  // log of the same issue uses the `start_carry` stored with it instead, so a game is not measured
  // against its own end balance; its gifts are likewise counted from those already stored.
  const std::string game = game_key(id);
  // The arguments are passed as views, so these strings must live until `eval` returns. Without a
  // known game its three places are empty strings, which is what the script makes of missing
  // fields.
  const std::vector<std::string> numbers = {
      std::to_string(score),
      std::to_string(played.issue),
      std::to_string(played.events),
      std::to_string(played.start_balance),
      std::to_string(played.balance),
      std::to_string(played.earned),
      std::to_string(played.gifts),
      known ? std::to_string(known->issue) : "",
      known ? std::to_string(known->events) : "",
      known ? known->digest : "",
      std::to_string(allowance.day),
      std::to_string(allowance.earned_per_day),
      std::to_string(allowance.start_balance),
      std::to_string(address.limit),
      std::to_string(address.seconds),
      std::to_string(player.limit),
      std::to_string(player.seconds),
  };
  // The order is the script's contract: six keys, then `id` as ARGV[1]. Thus the day, numbers[10],
  // is ARGV[14], kClaimsKeptFor is ARGV[17], and the address's limit, numbers[13], is ARGV[18]. An
  // argument put in the middle shifts the script's later indexes. The 6 tells Redis where the keys
  // end.
  const Reply reply =
      eval(kSubmitScript,
           {key,         kPlayersKey, claims,      game,        address.key,    player.key,
            id,          numbers[0],  played.game, numbers[1],  numbers[2],     played.digest,
            numbers[3],  numbers[4],  numbers[5],  numbers[6],  numbers[7],     numbers[8],
            numbers[9],  numbers[10], numbers[11], numbers[12], kClaimsKeptFor, numbers[13],
            numbers[14], numbers[15], numbers[16]},
           6, true);
  // The length tells the answers apart: a refusal has two elements and a standing three, while nil
  // for an unknown player is left to standing_of.
  if (reply->type == REDIS_REPLY_ARRAY && reply->elements == 2) {
    // Indexed by the script's refusal code, so the order here must follow the codes 0 to 6.
    static constexpr std::array<Submitted::Outcome, 7> kRefusals = {
        Submitted::Outcome::OverDailyCap,  Submitted::Outcome::Changed,
        Submitted::Outcome::StartOverCap,  Submitted::Outcome::GiftsAtOnce,
        Submitted::Outcome::GiftToday,     Submitted::Outcome::AddressOverRate,
        Submitted::Outcome::PlayerOverRate};
    const long long code = integer_of(reply->element[0]);
    if (code < 0 || code >= static_cast<long long>(kRefusals.size()))
      throw StoreError("Redis answered an unknown refusal");
    const Submitted::Outcome outcome = kRefusals[static_cast<std::size_t>(code)];
    const long long number = integer_of(reply->element[1]);
    // For these two the second number is a PTTL in milliseconds, which Redis gives as negative
    // when the key is gone or has no expiry, hence the floor at 0. For the others it is the claim,
    // or 0 for Changed.
    if (outcome == Submitted::Outcome::AddressOverRate ||
        outcome == Submitted::Outcome::PlayerOverRate)
      return {outcome, {}, 0, std::max(number, 0LL)};
    return {outcome, {}, number, 0};
  }
  std::optional<Standing> standing = standing_of(reply);
  if (!standing) return {Submitted::Outcome::UnknownPlayer, {}, 0};
  return {Submitted::Outcome::Stored, std::move(*standing), 0};
}

std::vector<Entry> Store::top(std::string_view board, int limit) {
  return top_at(board_key(board), limit);
}

// Takes a finished key rather than a board's name, so it can read a sorted set of player ids kept
// under another key. `limit` must be at least 1: the script asks up to index limit - 1, and to
// Redis -1 means the last element, so 0 would fetch the entire set.
std::vector<Entry> Store::top_at(std::string_view key, int limit) {
  const std::string count = std::to_string(limit);
  const Reply reply = eval(kTopScript, {key, kPlayersKey, count}, 2);
  expect_elements(reply.get(), 3);
  std::vector<Entry> entries;
  for (size_t i = 0; i < reply->elements; i += 3) {
    Entry entry{static_cast<long long>(entries.size()) + 1, text_of(reply->element[i]),
                text_of(reply->element[i + 2]), integer_of(reply->element[i + 1])};
    // The list runs from the best score down, so a tie is always with the entry before: the rank
    // is copied from it, and the next lower score goes back to its position. This gives the same
    // ranks as standing_of.
    if (!entries.empty() && entries.back().score == entry.score) entry.rank = entries.back().rank;
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::optional<Standing> Store::standing(std::string_view board, std::string_view id) {
  return standing_at(board_key(board), id);
}

// A player missing from the set or from the players' hash has no standing.
std::optional<Standing> Store::standing_at(std::string_view key, std::string_view id) {
  return standing_of(eval(kStandingScript, {key, kPlayersKey, id}, 2));
}

// The window starts with the first counted hit, since the script sets the expiry only when INCR
// returns 1. With a limit of 3, three hits bring the counter to 3 and the fourth is refused with
// the time left; refused hits neither count nor lengthen the wait.
Hit Store::count_hit(const Counter& counter) {
  const std::string limit = std::to_string(counter.limit);
  const std::string window = std::to_string(counter.seconds);
  const Reply reply = eval(kHitScript, {counter.key, limit, window}, 1);
  expect_elements(reply.get(), 2);
  return {integer_of(reply->element[0]) == 1, std::max(integer_of(reply->element[1]), 0LL)};
}

std::string Store::revoked_player_key(std::string_view id) {
  return "blockrise:revoked:player:" + std::string(id);
}

std::string Store::revoked_token_key(std::string_view token_id) {
  return "blockrise:revoked:token:" + std::string(token_id);
}

void Store::revoke_player(std::string_view id) {
  // Set without an expiry, so the refusal stays until the key is deleted. The value is not read:
  // `revoked` asks only whether the key exists.
  redis_.command({"SET", revoked_player_key(id), "1"});
}

void Store::revoke_token(std::string_view token_id, std::int64_t expires_at) {
  const std::string until = std::to_string(expires_at);
  // EXAT takes seconds since 1970, so `expires_at` must be in that unit; Redis drops the entry at
  // that time, and the list of refused tokens doesn't grow forever.
  redis_.command({"SET", revoked_token_key(token_id), "1", "EXAT", until});
}

bool Store::revoked(std::string_view player_id, std::string_view token_id) {
  const std::string player = revoked_player_key(player_id);
  const std::string token = revoked_token_key(token_id);
  // A token without an id is checked by its player alone, as the key for an empty id would be
  // shared by all such tokens. EXISTS counts the keys found, so 1 or 2 both mean refused.
  const Reply reply = token_id.empty() ? redis_.command({"EXISTS", player})
                                       : redis_.command({"EXISTS", player, token});
  return integer_of(reply.get()) > 0;
}

Reply Store::eval(const char* script, std::vector<std::string_view> keys_and_args, int keys,
                  bool replicated) {
  std::string digest;
  {
    std::lock_guard lock(digests_mutex_);
    // An empty digest means not loaded yet. The lock is not held while Redis is asked, so two
    // threads may load the same script at once; both get the same digest, as it depends only on
    // the text.
    digest = digests_[script];
  }
  if (digest.empty()) {
    digest = text_of(redis_.command({"SCRIPT", "LOAD", script}).get());
    std::lock_guard lock(digests_mutex_);
    digests_[script] = digest;
  }
  const std::string count = std::to_string(keys);
  // Holds views of `digest` and `count`, which must therefore outlive both runs.
  std::vector<std::string_view> command = {"EVALSHA", digest, count};
  command.insert(command.end(), keys_and_args.begin(), keys_and_args.end());
  // Captures `command` by reference, so the change to EVAL below takes effect in the second run.
  const auto run = [&] {
    return replicated ? redis_.replicated(command) : redis_.command(command);
  };
  try {
    return run();
  } catch (const NotReplicated&) {
    // The write may already have been made on the primary, so this goes to the caller and never to
    // the second run, where an issue or a submission would count twice.
    throw;
  } catch (const StoreError& error) {
    // NOSCRIPT means the server doesn't hold the script, as after a restart, and nothing has run,
    // so trying again can't repeat a write. Other errors are passed on.
    if (std::string_view(error.what()).find("NOSCRIPT") == std::string_view::npos) throw;
  }
  // EVAL sends the whole text and also leaves the script in Redis's cache, so the digest kept here
  // works again for the next call.
  command[0] = "EVAL";
  command[1] = script;
  return run();
}

}  // namespace server
