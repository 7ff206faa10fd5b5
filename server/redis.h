#pragma once

#include <hiredis/hiredis.h>

#include <chrono>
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

// Connections shared by the request threads, one per thread at a time.
class RedisPool {
 public:
  explicit RedisPool(RedisAddress address) : address_(std::move(address)) {}

  Reply command(const std::vector<std::string_view>& args);

 private:
  // An idle connection when there is one (`reused`), else a new one.
  std::unique_ptr<RedisConnection> take(bool& reused);
  void give_back(std::unique_ptr<RedisConnection> connection);

  RedisAddress address_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<RedisConnection>> idle_;
};

}  // namespace server
