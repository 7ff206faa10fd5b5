/*
 * Converts hiredis replies to strings and integers, and throws StoreError on any type or shape but
 * the expected one.
 */
#include "server/redis_reply.h"

#include <charconv>
#include <cmath>

#include "server/redis.h"

namespace server {

std::string text_of(const redisReply* reply) {
  if (reply->type != REDIS_REPLY_STRING && reply->type != REDIS_REPLY_STATUS)
    throw StoreError("Redis answered an unexpected type");
  return std::string(reply->str, reply->len);
}

long long integer_of(const redisReply* reply) {
  if (reply->type == REDIS_REPLY_INTEGER) return reply->integer;
  const std::string text = text_of(reply);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both checks matter: "12x" parses as 12 but stops before the end, and is refused.
  if (error != std::errc() || end != text.data() + text.size())
    throw StoreError("Redis answered a score that is not a number");
  return std::llround(value);
}

// An empty array passes, as 0 is a multiple of everything; `multiple` itself must not be zero.
void expect_elements(const redisReply* reply, size_t multiple) {
  if (reply->type != REDIS_REPLY_ARRAY || reply->elements % multiple != 0)
    throw StoreError("Redis answered an unexpected shape");
}

}  // namespace server
