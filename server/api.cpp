#include "server/api.h"

#include <charconv>
#include <chrono>

#include "server/fields.h"
#include "server/seeds.h"
#include "server/submission.h"
#include "server/tickets.h"
#include "server/tokens.h"

namespace server {

namespace {

constexpr int kDefaultTop = 10;
constexpr int kMaxTop = 100;
constexpr size_t kMaxTokenLength = 256;
constexpr const char* kStoreDown = "the leaderboard store is not answering";

// Names from clients may hold anything; never let them break an answer.
std::string json_text(const nlohmann::json& body) {
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void answer(httplib::Response& res, const Answer& a) {
  res.status = a.status;
  res.set_content(json_text(a.body), "application/json");
}

long long today() {
  const auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  return now.time_since_epoch().count();
}

Refusal unauthorized(std::string error) {
  return Refusal{401, std::move(error)};
}

}  // namespace

void Api::refuse(httplib::Response& res, const Refusal& refusal) {
  res.status = refusal.status;
  if (refusal.status == 401) res.set_header("WWW-Authenticate", "Bearer");
  const nlohmann::json body = {{"ok", false}, {"error", refusal.error}};
  res.set_content(json_text(body), "application/json");
}

void Api::install(httplib::Server& http) {
  http.Get("/api/v1/health", [this](const httplib::Request&, httplib::Response& res) {
    if (store_.healthy()) {
      answer(res, Answer{200, {{"ok", true}}});
    } else {
      refuse(res, Refusal{503, kStoreDown});
    }
  });
  const std::size_t cap = settings_.body_cap;
  http.Post("/api/v1/players", guarded(&Api::create_player, cap));
  http.Post("/api/v1/seeds", guarded(&Api::issue_seeds, cap));
  http.Post(R"(/api/v1/leaderboards/([^/]+)/scores)",
            guarded(&Api::submit_score, settings_.score_body_cap));
  http.Get(R"(/api/v1/leaderboards/([^/]+)/top)", guarded(&Api::top, cap));
  http.Get(R"(/api/v1/leaderboards/([^/]+)/players/([^/]+))", guarded(&Api::player, cap));
}

httplib::Server::Handler Api::guarded(Route route, std::size_t body_cap) {
  return [this, route, body_cap](const httplib::Request& req, httplib::Response& res) {
    if (req.body.size() > body_cap) {
      refuse(res, Refusal{413, "the request body is too large"});
      return;
    }
    try {
      if (!limiter_.allow_address(req.remote_addr)) {
        res.set_header("Retry-After", std::to_string(settings_.per_address.seconds));
        refuse(res, Refusal{429, "too many requests from this address; try again later"});
        return;
      }
      Outcome outcome = (this->*route)(req);
      if (const auto* refusal = std::get_if<Refusal>(&outcome)) {
        if (refusal->status == 429) {
          const int wait =
              refusal->retry_after > 0 ? refusal->retry_after : settings_.per_player.seconds;
          res.set_header("Retry-After", std::to_string(wait));
        }
        refuse(res, *refusal);
      } else {
        answer(res, std::get<Answer>(outcome));
      }
    } catch (const StoreError& error) {
      log_(std::string("store: ") + error.what());
      refuse(res, Refusal{503, kStoreDown});
    }
  };
}

std::optional<Refusal> Api::unknown_board(const httplib::Request& req) const {
  if (req.matches[1] == settings_.leaderboard) return std::nullopt;
  return Refusal{404, "no such leaderboard"};
}

std::variant<std::string, Refusal> Api::signed_in_player(const httplib::Request& req) const {
  if (!req.has_header("Authorization"))
    return unauthorized("sign in first: the request has no bearer token");
  const std::string header = req.get_header_value("Authorization");
  constexpr std::string_view kScheme = "bearer ";
  if (header.size() <= kScheme.size() || header.size() > kScheme.size() + kMaxTokenLength)
    return unauthorized("the Authorization header is not a bearer token");
  for (size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(header[i])) != kScheme[i])
      return unauthorized("the Authorization header is not a bearer token");
  }
  const std::int64_t now =
      std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now())
          .time_since_epoch()
          .count();
  const auto read = read_token(secrets_.token_keys, std::string_view(header).substr(kScheme.size()),
                               TokenClock{now, settings_.old_tokens_until});
  if (const auto* fault = std::get_if<TokenFault>(&read)) {
    if (*fault == TokenFault::Expired)
      return unauthorized("the token has expired; make a new player");
    return unauthorized("the token is not one this server signed");
  }
  const Token& token = std::get<Token>(read);
  if (store_.revoked(token.player_id, token.id)) return unauthorized("the token was revoked");
  return token.player_id;
}

Api::Outcome Api::create_player(const httplib::Request& req) {
  auto object = read_object(req.body, {"displayName"});
  if (auto* refusal = std::get_if<Refusal>(&object)) return *refusal;
  auto name = string_member(std::get<nlohmann::json>(object), "displayName");
  if (auto* refusal = std::get_if<Refusal>(&name)) return *refusal;
  auto checked = display_name_of(std::get<std::string>(name));
  if (auto* refusal = std::get_if<Refusal>(&checked)) return *refusal;
  const std::string& display_name = std::get<std::string>(checked);
  if (const auto wait = creation_budget_.take(req.remote_addr)) {
    return Refusal{429, "this address has made too many players; try again later",
                   static_cast<int>(wait->count())};
  }
  const std::string id = new_player_id();
  store_.add_player(id, display_name);
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  const std::int64_t expires_at =
      (now + std::chrono::days(settings_.token_days)).time_since_epoch().count();
  return Answer{201,
                {{"id", id},
                 {"displayName", display_name},
                 {"token", sign_token(secrets_.token_keys, id, expires_at)}}};
}

Api::Outcome Api::issue_seeds(const httplib::Request& req) {
  auto player = signed_in_player(req);
  if (auto* refusal = std::get_if<Refusal>(&player)) return *refusal;
  const std::string& player_id = std::get<std::string>(player);
  if (!limiter_.allow_seeds(player_id))
    return Refusal{429, "too many seed requests from this player; try again later"};
  // The request asks for nothing but seeds: no body, or an empty object.
  if (!req.body.empty()) {
    auto object = read_object(req.body, {});
    if (auto* refusal = std::get_if<Refusal>(&object)) return *refusal;
  }
  const auto issued =
      server::issue_seeds(store_, secrets_.signing_key, player_id, settings_.seeds_per_request);
  if (!issued) return unauthorized("the token names a player this server does not know");
  nlohmann::json seeds = nlohmann::json::array();
  for (const IssuedSeed& s : *issued)
    seeds.push_back({{"seed", seed_hex(s.seed)}, {"ticket", s.ticket}});
  return Answer{200, {{"seeds", std::move(seeds)}}};
}

Api::Outcome Api::submit_score(const httplib::Request& req) {
  if (auto refusal = unknown_board(req)) return *refusal;
  auto player = signed_in_player(req);
  if (auto* refusal = std::get_if<Refusal>(&player)) return *refusal;
  const std::string& player_id = std::get<std::string>(player);
  if (!limiter_.allow_player(player_id))
    return Refusal{429, "too many submissions from this player; try again later"};
  auto submission = read_submission(req.body, settings_.leaderboard, player_id);
  if (auto* refusal = std::get_if<Refusal>(&submission)) return *refusal;
  const Trust trust{settings_.replay_limits,
                    {today(), settings_.earned_per_day, settings_.replay_limits.start_balance}};
  auto accepted =
      accept_submission(store_, secrets_.signing_key, std::get<Submission>(submission), trust);
  if (auto* refusal = std::get_if<Refusal>(&accepted)) return *refusal;
  const Standing& standing = std::get<Standing>(accepted);
  return Answer{200, {{"accepted", true}, {"score", standing.score}, {"rank", standing.rank}}};
}

Api::Outcome Api::top(const httplib::Request& req) {
  if (auto refusal = unknown_board(req)) return *refusal;
  int limit = kDefaultTop;
  if (req.has_param("limit")) {
    const std::string text = req.get_param_value("limit");
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), limit);
    if (error == std::errc::result_out_of_range) return Refusal{422, "limit must be from 1 to 100"};
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
      return Refusal{400, "limit must be a whole number"};
    if (limit < 1 || limit > kMaxTop) return Refusal{422, "limit must be from 1 to 100"};
  }
  nlohmann::json entries = nlohmann::json::array();
  for (const Entry& entry : store_.top(settings_.leaderboard, limit)) {
    entries.push_back({{"rank", entry.rank},
                       {"id", entry.id},
                       {"displayName", entry.display_name},
                       {"score", entry.score}});
  }
  return Answer{200, {{"entries", std::move(entries)}}};
}

Api::Outcome Api::player(const httplib::Request& req) {
  if (auto refusal = unknown_board(req)) return *refusal;
  const std::string id = req.matches[2];
  std::optional<Standing> standing;
  if (is_player_id(id)) standing = store_.standing(settings_.leaderboard, id);
  if (!standing) return Refusal{404, "no such player on this leaderboard"};
  return Answer{200,
                {{"rank", standing->rank},
                 {"score", standing->score},
                 {"displayName", standing->display_name}}};
}

}  // namespace server
