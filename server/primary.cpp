/*
 * Finds the Redis primary by asking the Sentinels one after another, connecting to the instance
 * each names and checking its role on that same connection, which is then handed out. Any failure
 * moves on to the next Sentinel, and only when none is left does the caller get an error. The
 * order of the Sentinels is shared between threads and guarded by the mutex.
 */
#include "server/primary.h"

#include <algorithm>

namespace server {

namespace {

bool is_text(const redisReply* reply) {
  return reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS;
}

}  // namespace

Primary::Primary(std::vector<Endpoint> sentinels, std::string name, std::string password,
                 std::chrono::milliseconds timeout)
    : name_(std::move(name)),
      password_(std::move(password)),
      timeout_(timeout),
      sentinels_(std::move(sentinels)) {}

// Every failure, from an unreachable Sentinel to a port that is not a number, becomes an empty
// result, so connect() simply tries the next one.
std::optional<Endpoint> Primary::named_by(const Endpoint& sentinel) const {
  try {
    RedisConnection connection(RedisAddress{sentinel.host, sentinel.port, password_, timeout_});
    const Reply reply = connection.command({"SENTINEL", "get-master-addr-by-name", name_});
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 2 || !is_text(reply->element[0]) ||
        !is_text(reply->element[1]))
      return std::nullopt;
    const std::string port(reply->element[1]->str, reply->element[1]->len);
    Endpoint named{std::string(reply->element[0]->str, reply->element[0]->len), 0};
    try {
      named.port = std::stoi(port);
    } catch (const std::exception&) {
      return std::nullopt;
    }
    return named;
  } catch (const StoreError&) {
    return std::nullopt;
  }
}

std::unique_ptr<RedisConnection> Primary::connect() {
  std::vector<Endpoint> sentinels;
  {
    // Works on a copy, so the lock is not held during network calls that may each last until the
    // timeout.
    std::lock_guard lock(mutex_);
    sentinels = sentinels_;
  }
  std::string why = "no Sentinel answers";
  for (size_t i = 0; i < sentinels.size(); ++i) {
    const std::optional<Endpoint> named = named_by(sentinels[i]);
    if (!named) continue;
    std::unique_ptr<RedisConnection> connection;
    try {
      connection = std::make_unique<RedisConnection>(
          RedisAddress{named->host, named->port, password_, timeout_});
      const Reply role = connection->command({"ROLE"});
      // A Sentinel can still name the old primary during a failover, and writes must not go to a
      // replica.
      if (role->type != REDIS_REPLY_ARRAY || role->elements == 0 || !is_text(role->element[0]) ||
          std::string_view(role->element[0]->str, role->element[0]->len) != "master") {
        why = "the instance the Sentinels name is not the primary yet";
        continue;
      }
    } catch (const StoreError& error) {
      why = std::string("the instance the Sentinels name: ") + error.what();
      continue;
    }
    if (i > 0) {
      std::lock_guard lock(mutex_);
      // Searched again by address because another thread may have reordered the list meanwhile.
      // With A, B, C and C answering, the order becomes C, A, B.
      const auto found = std::find_if(sentinels_.begin(), sentinels_.end(), [&](const Endpoint& e) {
        return e.host == sentinels[i].host && e.port == sentinels[i].port;
      });
      if (found != sentinels_.end()) std::rotate(sentinels_.begin(), found, found + 1);
    }
    return connection;
  }
  // Carries the last reason noted, as each later one replaces the one before.
  throw StoreError("no Redis primary: " + why);
}

RedisPool::Dial redis_dial(const RedisAddress& address, const std::vector<Endpoint>& sentinels,
                           const std::string& master_name) {
  if (sentinels.empty()) return RedisPool::dial_at(address);
  auto primary =
      std::make_shared<Primary>(sentinels, master_name, address.password, address.timeout);
  // The dial function shares ownership, so the Primary and the order it has learned live as long
  // as the function does.
  return [primary] { return primary->connect(); };
}

}  // namespace server
