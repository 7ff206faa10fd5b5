#include "server/redis.h"

namespace server {

namespace {

timeval to_timeval(std::chrono::milliseconds ms) {
  return timeval{static_cast<time_t>(ms.count() / 1000),
                 static_cast<suseconds_t>((ms.count() % 1000) * 1000)};
}

}  // namespace

RedisConnection::RedisConnection(const RedisAddress& address) {
  const timeval timeout = to_timeval(address.timeout);
  context_ = redisConnectWithTimeout(address.host.c_str(), address.port, timeout);
  if (context_ == nullptr) throw StoreError("cannot allocate a Redis connection");
  if (context_->err != 0) {
    const std::string why = context_->errstr;
    redisFree(context_);
    context_ = nullptr;
    throw StoreError("cannot reach Redis: " + why);
  }
  redisSetTimeout(context_, timeout);
  if (address.password.empty()) return;
  try {
    command({"AUTH", address.password});
  } catch (const StoreError&) {
    redisFree(context_);
    context_ = nullptr;
    throw;
  }
}

RedisConnection::~RedisConnection() {
  if (context_ != nullptr) redisFree(context_);
}

Reply RedisConnection::command(const std::vector<std::string_view>& args) {
  std::vector<const char*> argv;
  std::vector<size_t> lengths;
  argv.reserve(args.size());
  lengths.reserve(args.size());
  for (std::string_view arg : args) {
    argv.push_back(arg.data());
    lengths.push_back(arg.size());
  }
  Reply reply(static_cast<redisReply*>(
      redisCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data())));
  if (!reply) {
    broken_ = true;
    throw StoreError(std::string("Redis connection lost: ") + context_->errstr);
  }
  if (reply->type == REDIS_REPLY_ERROR) {
    // The error text is Redis's own; it never holds the arguments.
    throw StoreError("Redis refused " + std::string(args.front()) + ": " +
                     std::string(reply->str, reply->len));
  }
  return reply;
}

Reply RedisPool::command(const std::vector<std::string_view>& args) {
  for (;;) {
    bool reused = false;
    std::unique_ptr<RedisConnection> connection = take(reused);
    try {
      Reply reply = connection->command(args);
      give_back(std::move(connection));
      return reply;
    } catch (const StoreError&) {
      const bool stale = reused && connection->broken();
      give_back(std::move(connection));
      if (!stale) throw;
    }
  }
}

std::unique_ptr<RedisConnection> RedisPool::take(bool& reused) {
  {
    std::lock_guard lock(mutex_);
    reused = !idle_.empty();
    if (reused) {
      std::unique_ptr<RedisConnection> connection = std::move(idle_.back());
      idle_.pop_back();
      return connection;
    }
  }
  return std::make_unique<RedisConnection>(address_);
}

void RedisPool::give_back(std::unique_ptr<RedisConnection> connection) {
  if (connection->broken()) return;
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(connection));
}

}  // namespace server
