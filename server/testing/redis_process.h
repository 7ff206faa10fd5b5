#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "server/redis.h"
#include "server/testing/child_process.h"

namespace server::testing {

// Debian's redis-server as the leaderboard runs it (append-only, fsync on
// every write, loopback, a password) on a free port, its data in `dir`.
class RedisProcess {
 public:
  RedisProcess(std::filesystem::path dir, std::string password);

  // Starts it (again, on the data left in `dir`) and waits until it answers.
  void start();
  void kill();

  int port() const { return port_; }
  RedisAddress address() const { return RedisAddress{"127.0.0.1", port_, password_}; }

 private:
  bool answers();

  std::filesystem::path dir_;
  std::string password_;
  int port_ = 0;
  std::unique_ptr<ChildProcess> process_;
};

}  // namespace server::testing
