/*
 * Turns the leaderboard's Redis keys into a map of plain text that two snapshots can be compared
 * by. KEYS lists the names, TYPE picks the command that reads each one, and text_of and pairs_of
 * flatten the replies. The commands run one after another, so a snapshot is only consistent while
 * nothing else writes.
 */
#include "server/testing/stored_data.h"

#include <algorithm>
#include <vector>

namespace server::testing {

namespace {

std::string text_of(const redisReply* reply) {
  if (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS)
    return std::string(reply->str, reply->len);
  if (reply->type == REDIS_REPLY_INTEGER) return std::to_string(reply->integer);
  // Stands for any other reply, such as nil for a key that vanished after it was listed.
  return "?";
}

// The reply's elements in pairs, sorted, as "a=b;c=d;".
std::string pairs_of(const redisReply* reply) {
  // HGETALL and WITHSCORES both give flat lists of name and value, so b, 2, a, 1 becomes
  // "a=1;b=2;". Sorting matters for hashes, whose order Redis does not promise.
  std::vector<std::string> pairs;
  for (size_t i = 0; i + 1 < reply->elements; i += 2)
    pairs.push_back(text_of(reply->element[i]) + "=" + text_of(reply->element[i + 1]));
  std::sort(pairs.begin(), pairs.end());
  std::string out;
  for (const std::string& pair : pairs) out += pair + ";";
  return out;
}

}  // namespace

std::map<std::string, std::string> stored_data(const RedisAddress& address) {
  RedisConnection redis(address);
  const Reply keys = redis.command({"KEYS", "blockrise:*"});
  std::map<std::string, std::string> data;
  for (size_t i = 0; i < keys->elements; ++i) {
    const std::string key = text_of(keys->element[i]);
    // The counters move with requests that store nothing else, which would make two snapshots
    // differ.
    if (key.rfind("blockrise:rate:", 0) == 0) continue;
    const std::string type = text_of(redis.command({"TYPE", key}).get());
    if (type == "hash") {
      data[key] = pairs_of(redis.command({"HGETALL", key}).get());
    } else if (type == "zset") {
      data[key] = pairs_of(redis.command({"ZRANGE", key, "0", "-1", "WITHSCORES"}).get());
    } else if (type == "string") {
      data[key] = text_of(redis.command({"GET", key}).get());
    } else {
      // Other types are recorded by type name alone: the key's presence shows, its content does
      // not.
      data[key] = type;
    }
  }
  return data;
}

}  // namespace server::testing
