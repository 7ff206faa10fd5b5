#pragma once

#include <nlohmann/json.hpp>
#include <string_view>
#include <variant>

#include "server/answer.h"
#include "server/creation_budget.h"
#include "server/daily_api.h"
#include "server/http/message.h"
#include "server/log.h"
#include "server/rate_limits.h"
#include "server/refusal.h"
#include "server/secrets.h"
#include "server/settings.h"
#include "server/store.h"

namespace server {

// The JSON routes under /api/v1.
class Api {
 public:
  Api(const Settings& settings, const Secrets& secrets, Store& store, RateLimiter& limiter, Log log)
      : settings_(settings),
        secrets_(secrets),
        store_(store),
        limiter_(limiter),
        log_(std::move(log)) {}

  // The answer to a request under /api; may wait on Redis and replay a game.
  http::Response handle(const http::Request& req);
  // Whether a request's work is a replay, which runs apart from the rest.
  static bool replays(const http::Request& req);
  // The largest body a path takes.
  std::size_t body_cap(std::string_view path) const;

  // The JSON body of every refusal, {"ok":false,"error":...}.
  static http::Response refuse(const Refusal& refusal);

 private:
  using Outcome = std::variant<Answer, Refusal>;

  Outcome route(const http::Request& req);
  Outcome health();
  // Whether the store's primary answers as one: the balancer's check.
  Outcome ready();
  Outcome create_player(const http::Request& req);
  Outcome issue_seeds(const http::Request& req);
  Outcome submit_score(const http::Request& req, std::string_view board);
  Outcome top(const http::Request& req, std::string_view board);
  Outcome player(const http::Request& req, std::string_view board, std::string_view id);
  // Moving a game between devices (api_backup.cpp).
  Outcome backup(const http::Request& req);
  Outcome backup_stage(const http::Request& req);
  Outcome make_transfer(const http::Request& req);
  Outcome redeem_transfer(const http::Request& req);

  std::optional<Refusal> unknown_board(std::string_view board) const;
  // The player a request's bearer token was signed for, or 401.
  std::variant<std::string, Refusal> signed_in_player(const http::Request& req) const;

  const Settings& settings_;
  const Secrets& secrets_;
  Store& store_;
  RateLimiter& limiter_;
  Log log_;
  CreationBudget creation_budget_{settings_.players_per_address,
                                  std::chrono::seconds(settings_.player_refill_seconds)};
  DailyApi daily_{settings_, secrets_, store_, limiter_,
                  [this](const http::Request& req) { return signed_in_player(req); }};
};

}  // namespace server
