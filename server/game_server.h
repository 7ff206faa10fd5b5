#pragma once

#include <optional>

#include "server/api.h"
#include "server/http/job_pool.h"
#include "server/http/listener.h"
#include "server/http/router.h"
#include "server/log.h"
#include "server/rate_limits.h"
#include "server/redis.h"
#include "server/secrets.h"
#include "server/settings.h"
#include "server/static_files.h"
#include "server/store.h"

namespace server {

// The leaderboard server: the API, the static files and a log line per request.
// The connections run on a few event threads; the API's work on Redis and the
// replays each on a pool of their own, so neither holds up the connections,
// and long replays do not hold up the health check or the top list.
class GameServer : private http::Router {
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
  // True once run() serves.
  bool running() const { return listener_.running(); }

 private:
  std::size_t body_cap(std::string_view method, std::string_view path) const override;
  void serve(http::Request request, http::Reply reply) override;
  http::Response refusal(int status, std::string_view why) const override;
  void served(const http::Request& request, const http::Response& response) override;
  http::Response serve_static(const http::Request& request);
  http::Response run_api(const http::Request& request);

  Settings settings_;
  Secrets secrets_;
  Log log_;
  RedisPool redis_;
  Store store_;
  RateLimiter limiter_;
  Api api_;
  std::optional<StaticFiles> static_files_;
  http::Listener listener_;
  // After the listener, so they finish their jobs while its connections still exist.
  http::JobPool work_;
  http::JobPool replays_;
};

}  // namespace server
