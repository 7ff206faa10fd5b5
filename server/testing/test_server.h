#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/game_server.h"
#include "server/testing/redis_process.h"

namespace server::testing {

// A fresh folder under the system temp folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A redis-server of its own in a temporary folder with a temporary password,
// and the game server on a free loopback port in this process.
class TestServer {
 public:
  // `adjust` changes the settings (limits, static folder) before the start.
  explicit TestServer(const std::function<void(Settings&)>& adjust = {});
  ~TestServer();

  int port() const { return port_; }
  const Settings& settings() const { return settings_; }
  const Secrets& secrets() const { return secrets_; }
  RedisProcess& redis() { return *redis_; }
  const std::filesystem::path& folder() const { return folder_.path(); }
  // The server's log lines so far.
  std::vector<std::string> log_lines();

 private:
  TempFolder folder_;
  Settings settings_;
  Secrets secrets_;
  std::unique_ptr<RedisProcess> redis_;
  std::mutex log_mutex_;
  std::vector<std::string> log_;
  std::unique_ptr<GameServer> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace server::testing
