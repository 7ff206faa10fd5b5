/*
 * Stores one game per player as a Redis hash and reads it back whole or only as its stage. Writes
 * go through a Lua script, which Redis runs as one step, so no other write can slip in between the
 * comparison and the replacement. Reads use HMGET and turn a reply of the wrong shape or type into
 * a StoreError, while a player without a backup is an empty optional.
 */
#include "server/backups.h"

#include <charconv>

namespace server {

namespace {

// KEYS: the backup. ARGV: issue, events, turns, seed, log. Returns 1 when
// kept, 0 when the backup held is as far along.
constexpr const char* kKeepScript = R"lua(
local held = redis.call('HMGET', KEYS[1], 'issue', 'events')
if held[1] then
  local issue, events = tonumber(held[1]), tonumber(held[2])
  local new_issue, new_events = tonumber(ARGV[1]), tonumber(ARGV[2])
  if new_issue < issue or (new_issue == issue and new_events <= events) then return 0 end
end
redis.call('HSET', KEYS[1], 'issue', ARGV[1], 'events', ARGV[2], 'turns', ARGV[3],
           'seed', ARGV[4], 'log', ARGV[5])
return 1
)lua";

// The whole text has to be a number: "12x" stops before the end and throws, and so do an empty
// text and a missing field.
long long number_of(const redisReply* reply) {
  if (reply->type != REDIS_REPLY_STRING) throw StoreError("Redis answered an unexpected type");
  long long value = 0;
  const auto [end, error] = std::from_chars(reply->str, reply->str + reply->len, value);
  if (error != std::errc() || end != reply->str + reply->len)
    throw StoreError("Redis holds a backup whose numbers are not numbers");
  return value;
}

std::string text_of(const redisReply* reply) {
  if (reply->type != REDIS_REPLY_STRING) throw StoreError("Redis answered an unexpected type");
  return std::string(reply->str, reply->len);
}

// The stage in a reply's first three elements, nothing when none is held.
std::optional<GameStage> stage_of(const Reply& reply, std::size_t elements) {
  if (reply->type != REDIS_REPLY_ARRAY || reply->elements != elements)
    throw StoreError("Redis answered an unexpected shape");
  // Testing the issue is enough, since the script writes all five fields in one HSET. If the issue
  // is there and another field is not, number_of or text_of throws.
  if (reply->element[0]->type == REDIS_REPLY_NIL) return std::nullopt;
  return GameStage{number_of(reply->element[0]),
                   static_cast<std::size_t>(number_of(reply->element[1])),
                   static_cast<int>(number_of(reply->element[2]))};
}

}  // namespace

std::string Backups::key(std::string_view player_id) {
  return "blockrise:backup:" + std::string(player_id);
}

// The script reads these values by position, so their order must match its ARGV. Over a held issue
// 7 with 40 events, 7 with 40 is turned down, 7 with 41 replaces it, and so does 8 with 1.
bool Backups::keep(std::string_view player_id, const Backup& backup) {
  const std::string issue = std::to_string(backup.stage.issue);
  const std::string events = std::to_string(backup.stage.events);
  const std::string turns = std::to_string(backup.stage.turns);
  const Reply reply =
      store_.eval(kKeepScript, {key(player_id), issue, events, turns, backup.seed, backup.log}, 1,
                  true);
  return reply->type == REDIS_REPLY_INTEGER && reply->integer == 1;
}

std::optional<GameStage> Backups::stage(std::string_view player_id) {
  return stage_of(store_.command({"HMGET", key(player_id), "issue", "events", "turns"}), 3);
}

std::optional<Backup> Backups::read(std::string_view player_id) {
  const Reply reply =
      store_.command({"HMGET", key(player_id), "issue", "events", "turns", "seed", "log"});
  std::optional<GameStage> stage = stage_of(reply, 5);
  if (!stage) return std::nullopt;
  return Backup{*stage, text_of(reply->element[3]), text_of(reply->element[4])};
}

}  // namespace server
