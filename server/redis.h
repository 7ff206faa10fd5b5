#pragma once

#include <hiredis/hiredis.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// Redis did not answer, or answered with an error: the request cannot be served.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RedisAddress {
  std::string host;
  int port = 0;
  std::string password;
  std::chrono::milliseconds timeout{2000};
};

struct ReplyDeleter {
  void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

// A write Redis took but fewer replicas than asked confirmed in time: it may
// be lost in a failover, so it is not acknowledged. Sending it again is safe.
class NotReplicated : public StoreError {
 public:
  using StoreError::StoreError;
};

// One authenticated connection. A connection that failed once is broken for
// good; the pool drops it and dials anew.
class RedisConnection {
 public:
  explicit RedisConnection(const RedisAddress& address);
  RedisConnection(const RedisConnection&) = delete;
  RedisConnection& operator=(const RedisConnection&) = delete;
  ~RedisConnection();

  // Sends one command with binary-safe arguments; an error reply throws.
  Reply command(const std::vector<std::string_view>& args);
  bool broken() const { return broken_; }

 private:
  redisContext* context_ = nullptr;
  bool broken_ = false;
};

// How many replicas must hold a write before it counts, and the longest
// wait for them (Redis's WAIT); no wait with none.
struct Replication {
  int replicas = 0;
  std::chrono::milliseconds wait{1000};
};

// Connections shared by the request threads, one per thread at a time.
class RedisPool {
 public:
  // A new connection, or StoreError.
  using Dial = std::function<std::unique_ptr<RedisConnection>()>;
  // Dials the one instance at `address`.
  static Dial dial_at(RedisAddress address);

  explicit RedisPool(RedisAddress address);
  RedisPool(Dial dial, Replication replication)
      : dial_(std::move(dial)), replication_(replication) {}

  Reply command(const std::vector<std::string_view>& args);
  // A write acknowledged once the replicas hold it, on the same connection;
  // NotReplicated when they do not in time.
  Reply replicated(const std::vector<std::string_view>& args);

 private:
  // An idle connection when there is one (`reused`), else a new one.
  std::unique_ptr<RedisConnection> take(bool& reused);
  void give_back(std::unique_ptr<RedisConnection> connection);

  Reply run(const std::vector<std::string_view>& args, bool replicate);

  Dial dial_;
  Replication replication_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<RedisConnection>> idle_;
};

}  // namespace server
