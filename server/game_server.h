#pragma once

#include <httplib.h>

#include <optional>

#include "server/api.h"
#include "server/log.h"
#include "server/rate_limits.h"
#include "server/redis.h"
#include "server/secrets.h"
#include "server/settings.h"
#include "server/static_files.h"
#include "server/store.h"

namespace server {

// The leaderboard server: the API, the static files and a log line per request.
class GameServer {
 public:
  GameServer(Settings settings, Secrets secrets, Log log);
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Binds the listening socket: the port (the one chosen when the setting is
  // 0), or nothing when it cannot.
  std::optional<int> bind();
  // Serves until stop().
  void run();
  void stop();
  // True once run() serves; a stop() before that would not reach it.
  bool running() const { return http_.is_running(); }

 private:
  void log_request(const httplib::Request& req, const httplib::Response& res) const;

  Settings settings_;
  Secrets secrets_;
  Log log_;
  RedisPool redis_;
  Store store_;
  RateLimiter limiter_;
  Api api_;
  std::optional<StaticFiles> static_files_;
  httplib::Server http_;
};

}  // namespace server
