#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <variant>

#include "server/creation_budget.h"
#include "server/log.h"
#include "server/rate_limits.h"
#include "server/refusal.h"
#include "server/secrets.h"
#include "server/settings.h"
#include "server/store.h"

namespace server {

// A successful answer: its status and JSON body.
struct Answer {
  int status = 200;
  nlohmann::json body;
};

// The JSON routes under /api/v1.
class Api {
 public:
  Api(const Settings& settings, const Secrets& secrets, Store& store, RateLimiter& limiter, Log log)
      : settings_(settings),
        secrets_(secrets),
        store_(store),
        limiter_(limiter),
        log_(std::move(log)) {}

  void install(httplib::Server& http);

  // The JSON body of every refusal, {"ok":false,"error":...}.
  static void refuse(httplib::Response& res, const Refusal& refusal);

 private:
  using Outcome = std::variant<Answer, Refusal>;
  using Route = Outcome (Api::*)(const httplib::Request&);

  Outcome create_player(const httplib::Request& req);
  Outcome issue_seeds(const httplib::Request& req);
  Outcome submit_score(const httplib::Request& req);
  Outcome top(const httplib::Request& req);
  Outcome player(const httplib::Request& req);

  // Runs a route on a body of at most `body_cap` bytes within the address's
  // rate limit; 503 while Redis is down.
  httplib::Server::Handler guarded(Route route, std::size_t body_cap);
  std::optional<Refusal> unknown_board(const httplib::Request& req) const;
  // The player a request's bearer token was signed for, or 401.
  std::variant<std::string, Refusal> signed_in_player(const httplib::Request& req) const;

  const Settings& settings_;
  const Secrets& secrets_;
  Store& store_;
  RateLimiter& limiter_;
  Log log_;
  CreationBudget creation_budget_{settings_.players_per_address,
                                  std::chrono::seconds(settings_.player_refill_seconds)};
};

}  // namespace server
