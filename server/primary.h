#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/redis.h"

namespace server {

// A Sentinel's address.
struct Endpoint {
  std::string host;
  int port = 0;
};

// The Redis primary as the Sentinels name it: each is asked in turn
// (SENTINEL get-master-addr-by-name), and the instance it names counts only
// once its ROLE says it is the primary. The one that answered is asked first
// next time. Every call asks anew, so a primary that moved is found at the
// next connection.
class Primary {
 public:
  Primary(std::vector<Endpoint> sentinels, std::string name, std::string password,
          std::chrono::milliseconds timeout);

  // A connection to the primary; StoreError while no Sentinel names one that
  // answers as the primary.
  std::unique_ptr<RedisConnection> connect();

 private:
  std::optional<Endpoint> named_by(const Endpoint& sentinel) const;

  std::string name_;
  std::string password_;
  std::chrono::milliseconds timeout_;
  std::mutex mutex_;
  std::vector<Endpoint> sentinels_;
};

// How the server reaches Redis: the one instance at `address`, or the
// primary through the Sentinels when there are any.
RedisPool::Dial redis_dial(const RedisAddress& address, const std::vector<Endpoint>& sentinels,
                           const std::string& master_name);

}  // namespace server
