#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "server/answer.h"
#include "server/daily_store.h"
#include "server/http/message.h"
#include "server/rate_limits.h"
#include "server/refusal.h"
#include "server/routes.h"
#include "server/secrets.h"
#include "server/settings.h"

namespace server {

// The daily run's routes under /api/v1/daily: today's seed with the player's
// streak, a finished run, a day's board and a player's row on it.
class DailyApi {
 public:
  // The player a request's bearer token was signed for, or 401.
  using SignedIn = std::function<std::variant<std::string, Refusal>(const http::Request&)>;

  DailyApi(const Settings& settings, const Secrets& secrets, Store& store, RateLimiter& limiter,
           SignedIn signed_in)
      : settings_(settings),
        secrets_(secrets),
        store_(store),
        limiter_(limiter),
        signed_in_(std::move(signed_in)) {}

  std::variant<Answer, Refusal> route(const http::Request& req, const Route& route);

 private:
  using Outcome = std::variant<Answer, Refusal>;

  Outcome today(const http::Request& req);
  Outcome submit(const http::Request& req, long long day);
  Outcome top(const http::Request& req, long long day);
  Outcome player(const http::Request& req, long long day, std::string_view id);

  long long today_number() const;
  // The day a path names while its board is kept, else 404.
  std::variant<long long, Refusal> kept_day(std::string_view date) const;

  const Settings& settings_;
  const Secrets& secrets_;
  DailyStore store_;
  RateLimiter& limiter_;
  SignedIn signed_in_;
};

}  // namespace server
