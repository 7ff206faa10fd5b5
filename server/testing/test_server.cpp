#include "server/testing/test_server.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>

namespace server::testing {

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("blockrise-server-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

TestServer::TestServer(const std::function<void(Settings&)>& adjust) : secrets_(make_secrets()) {
  redis_ = std::make_unique<RedisProcess>(folder_.path() / "redis", secrets_.redis_password);
  redis_->start();
  settings_.port = 0;
  settings_.redis_port = redis_->port();
  settings_.static_dir.clear();
  settings_.secrets_file.clear();
  // Tests play many games a player; the one that counts a day's seeds sets its own.
  settings_.seeds_per_day = RateLimit{1 << 20, 86400};
  // Tests make many players from loopback; the one that spends an address's budget sets its own.
  settings_.players_per_address = 1 << 20;
  if (adjust) adjust(settings_);
  server_ = std::make_unique<GameServer>(settings_, secrets_, [this](std::string_view line) {
    const std::lock_guard lock(log_mutex_);
    log_.emplace_back(line);
  });
  const std::optional<int> port = server_->bind();
  if (!port) throw std::runtime_error("the game server cannot listen on loopback");
  port_ = *port;
  thread_ = std::thread([this] { server_->run(); });
  // A server stopped before it serves would serve for ever.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!server_->running() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestServer::~TestServer() {
  server_->stop();
  thread_.join();
  server_.reset();
  redis_->kill();
}

std::vector<std::string> TestServer::log_lines() {
  const std::lock_guard lock(log_mutex_);
  return log_;
}

}  // namespace server::testing
