/*
 * Wraps hiredis connections and keeps the idle ones in a pool. A command takes an idle connection
 * or dials a new one, runs, and gives the connection back unless it broke. A replicated write also
 * waits for replicas on the same connection before it returns. Failures reach the caller as
 * exceptions, and the mutex guards only the idle list.
 */
#include "server/redis.h"

namespace server {

namespace {

// 1500 ms becomes 1 s and 500000 microseconds.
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
    // The destructor does not run when a constructor throws, so the context is freed here, after
    // its error text has been copied.
    redisFree(context_);
    context_ = nullptr;
    throw StoreError("cannot reach Redis: " + why);
  }
  // The connect timeout covers connecting only; this one bounds each later read and write.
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

// Arguments go with their lengths, so spaces and zero bytes pass unchanged. There must be at least
// one, since the error text names the first.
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
    // hiredis cannot use a context again after such an error, so the mark keeps it out of the
    // pool.
    broken_ = true;
    throw StoreError(std::string("Redis connection lost: ") + context_->errstr);
  }
  if (reply->type == REDIS_REPLY_ERROR) {
    // A primary that was demoted since: the pool dials the new one.
    if (std::string_view(reply->str, reply->len).starts_with("READONLY")) broken_ = true;
    // The error text is Redis's own; it never holds the arguments.
    throw StoreError("Redis refused " + std::string(args.front()) + ": " +
                     std::string(reply->str, reply->len));
  }
  return reply;
}

RedisPool::Dial RedisPool::dial_at(RedisAddress address) {
  return [address = std::move(address)] { return std::make_unique<RedisConnection>(address); };
}

RedisPool::RedisPool(RedisAddress address) : dial_(dial_at(std::move(address))) {}

Reply RedisPool::command(const std::vector<std::string_view>& args) {
  return run(args, false);
}

Reply RedisPool::replicated(const std::vector<std::string_view>& args) {
  return run(args, replication_.replicas > 0);
}

Reply RedisPool::run(const std::vector<std::string_view>& args, bool replicate) {
  for (;;) {
    bool reused = false;
    std::unique_ptr<RedisConnection> connection = take(reused);
    Reply reply;
    try {
      reply = connection->command(args);
    } catch (const StoreError&) {
      // A pooled connection may have died while idle, so its failure is worth another try. Each
      // retry drops one such connection, and a freshly dialled one that fails ends the loop by
      // throwing.
      const bool stale = reused && connection->broken();
      give_back(std::move(connection));
      if (!stale) throw;
      continue;
    }
    if (!replicate) {
      give_back(std::move(connection));
      return reply;
    }
    // WAIT counts the replicas that reached this connection's last write.
    const std::string replicas = std::to_string(replication_.replicas);
    const std::string wait = std::to_string(replication_.wait.count());
    long long held = 0;
    try {
      const Reply answer = connection->command({"WAIT", replicas, wait});
      if (answer->type == REDIS_REPLY_INTEGER) held = answer->integer;
    } catch (const StoreError&) {
      // Below any replica count, so a lost connection during the wait is reported as not
      // replicated.
      held = -1;
    }
    // Given back before the check, so a missing confirmation does not cost the pool a working
    // connection. The write itself has already been made on the primary when NotReplicated is
    // thrown.
    give_back(std::move(connection));
    if (held < replication_.replicas)
      throw NotReplicated("no replica confirmed the write within " + wait + " ms");
    return reply;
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
  // Dials outside the lock, so a slow connect does not hold up threads that could use an idle
  // connection.
  return dial_();
}

void RedisPool::give_back(std::unique_ptr<RedisConnection> connection) {
  // A broken connection is destroyed on return, which closes it.
  if (connection->broken()) return;
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(connection));
}

}  // namespace server
