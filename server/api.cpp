/*
 * Turns a parsed HTTP request into a JSON response. Api::handle passes it to route, which matches
 * method and path and calls one handler; the handler gives back an Answer or a Refusal, and handle
 * renders either one. Handlers check the request before they touch the store's data, and mostly
 * spend rate limits only once the request is well formed. Store failures do not come back as
 * values: they are thrown through the handlers and become 503 answers in handle. The settings,
 * secrets, store and limiter are references shared with the daily routes, so they must outlive the
 * Api.
 */
#include "server/api.h"

#include <chrono>

#include "server/fields.h"
#include "server/routes.h"
#include "server/seeds.h"
#include "server/submission.h"
#include "server/tickets.h"
#include "server/tokens.h"

namespace server {

namespace {

// Bounds what follows "bearer ", not the whole header: with the 7 characters of the scheme, a
// header of up to 263 is read.
constexpr size_t kMaxTokenLength = 256;
constexpr const char* kStoreDown = "the leaderboard store is not answering";
constexpr long long kStoreRetrySeconds = 5;
// Shorter than the wait for a store that is down, because the primary already holds the write and
// the client only has to repeat it.
constexpr long long kPendingRetrySeconds = 1;

// Names from clients may hold anything; never let them break an answer.
std::string json_text(const nlohmann::json& body) {
  // The library's default handler throws on invalid UTF-8, and handle catches store errors only;
  // replace puts U+FFFD in the text instead. The -1 keeps the JSON on one line.
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

http::Response answer(const Answer& a) {
  http::Response response;
  response.status = a.status;
  response.set_body(json_text(a.body), "application/json");
  return response;
}

// The verdict's count goes out unconverted as the Retry-After value, so it has to be in seconds.
Refusal too_many(const Verdict& verdict, std::string error) {
  return Refusal{429, std::move(error), verdict.retry_after.count()};
}

// Whole days since 1970-01-01 in UTC, so the number steps at midnight UTC: 86399 seconds after the
// epoch is still day 0, 86400 is day 1.
long long today() {
  const auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  return now.time_since_epoch().count();
}

// A write the primary took but no replica confirmed: the same request again
// is the same write, so the client sends it again.
std::string pending_error(const http::Request& req) {
  // The exception does not say which route it came from, so the request is matched a second time
  // to choose the wording.
  const std::optional<Route> route = match_route(req.method, req.path);
  if (route && route->kind == Route::Kind::SubmitScore)
    return "the score is pending: send the same game again";
  return "the change is pending: send the same request again";
}

// Takes only the text; refuse adds the WWW-Authenticate challenge to whatever has status 401.
Refusal unauthorized(std::string error) {
  return Refusal{401, std::move(error)};
}

}  // namespace

// Optional parts appear only when set: Retry-After for a wait above 0, "reason" when it is not
// empty. A refusal with neither is just "ok" and "error".
http::Response Api::refuse(const Refusal& refusal) {
  http::Response response;
  response.status = refusal.status;
  if (refusal.status == 401) response.set_header("WWW-Authenticate", "Bearer");
  if (refusal.retry_after_seconds > 0)
    response.set_header("Retry-After", std::to_string(refusal.retry_after_seconds));
  nlohmann::json body = {{"ok", false}, {"error", refusal.error}};
  if (!refusal.reason.empty()) body["reason"] = refusal.reason;
  response.set_body(json_text(body), "application/json");
  return response;
}

// The one place where store exceptions become answers, so handlers can call the store without a
// try of their own. Exceptions of other types pass through to the caller.
http::Response Api::handle(const http::Request& req) {
  try {
    Outcome outcome = route(req);
    if (const auto* refusal = std::get_if<Refusal>(&outcome)) return refuse(*refusal);
    return answer(std::get<Answer>(outcome));
  } catch (const NotReplicated& error) {
    // Clauses are tried from the top, so a write awaiting its replica gets its own message and a
    // wait of 1 second before the general store failure is considered.
    log_(std::string("store: ") + error.what());
    return refuse(Refusal{503, pending_error(req), kPendingRetrySeconds});
  } catch (const StoreError& error) {
    log_(std::string("store: ") + error.what());
    return refuse(Refusal{503, kStoreDown, kStoreRetrySeconds});
  }
}

// body_cap names the same two kinds of route. A new route that replays a game belongs in both, or
// it runs among the quick requests or gets the smaller body limit.
bool Api::replays(const http::Request& req) {
  const std::optional<Route> route = match_route(req.method, req.path);
  return route &&
         (route->kind == Route::Kind::SubmitScore || route->kind == Route::Kind::DailySubmit);
}

// Only the path is given, so it is matched as a POST, the method that submissions use. A path with
// no POST route falls back to the general cap.
std::size_t Api::body_cap(std::string_view path) const {
  const std::optional<Route> route = match_route("POST", path);
  const bool score =
      route && (route->kind == Route::Kind::SubmitScore || route->kind == Route::Kind::DailySubmit);
  return score ? settings_.score_body_cap : settings_.body_cap;
}

Api::Outcome Api::route(const http::Request& req) {
  const std::optional<Route> route = match_route(req.method, req.path);
  // A known path with a method that does not match ends here as well: there is no separate 405.
  if (!route) return Refusal{404, "nothing here"};
  switch (route->kind) {
    case Route::Kind::Health:
      return health();
    case Route::Kind::Ready:
      return ready();
    case Route::Kind::CreatePlayer:
      return create_player(req);
    case Route::Kind::IssueSeeds:
      return issue_seeds(req);
    case Route::Kind::SubmitScore:
      return submit_score(req, route->board);
    case Route::Kind::Top:
      return top(req, route->board);
    case Route::Kind::Player:
      return player(req, route->board, route->player);
    case Route::Kind::DailyToday:
    case Route::Kind::DailySubmit:
    case Route::Kind::DailyTop:
    case Route::Kind::DailyPlayer:
      // The route goes along already matched. DailyApi signs players in through signed_in_player,
      // by the callback it was built with.
      return daily_.route(req, *route);
    case Route::Kind::Backup:
      return backup(req);
    case Route::Kind::BackupStage:
      return backup_stage(req);
    case Route::Kind::MakeTransfer:
      return make_transfer(req);
    case Route::Kind::RedeemTransfer:
      return redeem_transfer(req);
  }
  // Every case above returns, so only a kind without a case gets this far.
  return Refusal{404, "nothing here"};
}

// Neither this nor ready asks for a token or spends a rate limit, so frequent probes are not
// turned away with 429.
Api::Outcome Api::health() {
  if (!store_.healthy()) return Refusal{503, kStoreDown, kStoreRetrySeconds};
  return Answer{200, {{"ok", true}}};
}

Api::Outcome Api::ready() {
  if (!store_.primary())
    return Refusal{503, "the leaderboard store has no primary", kStoreRetrySeconds};
  return Answer{200, {{"ok", true}}};
}

// Empty means the board is the one served. Callers then use settings_.leaderboard rather than the
// text from the path.
std::optional<Refusal> Api::unknown_board(std::string_view board) const {
  if (board == settings_.leaderboard) return std::nullopt;
  return Refusal{404, "no such leaderboard"};
}

// Checks run from cheap to costly: the header's shape, then the token itself, then the store. Only
// a token that read_token accepted causes a revocation lookup. The id returned is the one in the
// token, and handlers use it as the player's identity.
std::variant<std::string, Refusal> Api::signed_in_player(const http::Request& req) const {
  const std::optional<std::string_view> header = req.header("authorization");
  if (!header) return unauthorized("sign in first: the request has no bearer token");
  constexpr std::string_view kScheme = "bearer ";
  // Accepts 8 to 263 characters. The lower bound also keeps the loop below inside the header and
  // leaves at least one character for the token.
  if (header->size() <= kScheme.size() || header->size() > kScheme.size() + kMaxTokenLength)
    return unauthorized("the Authorization header is not a bearer token");
  for (size_t i = 0; i < kScheme.size(); ++i) {
    // The scheme matches in either case, "Bearer" or "bearer". The cast matters because tolower is
    // undefined for a negative char.
    if (std::tolower(static_cast<unsigned char>((*header)[i])) != kScheme[i])
      return unauthorized("the Authorization header is not a bearer token");
  }
  const std::int64_t now =
      std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now())
          .time_since_epoch()
          .count();
  const auto read = read_token(secrets_.token_keys, header->substr(kScheme.size()),
                               TokenClock{now, settings_.old_tokens_until});
  if (const auto* fault = std::get_if<TokenFault>(&read)) {
    // Expiry gets its own text because the client can act on it; the other faults share one
    // message.
    if (*fault == TokenFault::Expired)
      return unauthorized("the token has expired; make a new player");
    return unauthorized("the token is not one this server signed");
  }
  const Token& token = std::get<Token>(read);
  if (store_.revoked(token.player_id, token.id)) return unauthorized("the token was revoked");
  return token.player_id;
}

// The body and the name are checked before either limit, so a malformed request does not use up
// the address's allowance for new players.
Api::Outcome Api::create_player(const http::Request& req) {
  auto object = read_object(req.body, {"displayName"});
  if (auto* refusal = std::get_if<Refusal>(&object)) return *refusal;
  auto name = string_member(std::get<nlohmann::json>(object), "displayName");
  if (auto* refusal = std::get_if<Refusal>(&name)) return *refusal;
  auto checked = display_name_of(std::get<std::string>(name));
  if (auto* refusal = std::get_if<Refusal>(&checked)) return *refusal;
  const std::string& display_name = std::get<std::string>(checked);
  if (const auto wait = creation_budget_.take(req.remote_address)) {
    return Refusal{429, "this address has made too many players; try again later", wait->count()};
  }
  if (const Verdict v = limiter_.allow_address(req.remote_address); !v.allowed)
    return too_many(v, kAddressOverRate);
  const std::string id = new_player_id();
  // Stored before the token is signed: if the store throws, the client gets a 503 and no token for
  // a player that was not confirmed.
  store_.add_player(id, display_name);
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  // The sum converts days to seconds: a setting of 30 would add 2592000 to now.
  const std::int64_t expires_at =
      (now + std::chrono::days(settings_.token_days)).time_since_epoch().count();
  return Answer{201,
                {{"id", id},
                 {"displayName", display_name},
                 {"token", sign_token(secrets_.token_keys, id, expires_at)}}};
}

Api::Outcome Api::issue_seeds(const http::Request& req) {
  auto player = signed_in_player(req);
  if (auto* refusal = std::get_if<Refusal>(&player)) return *refusal;
  const std::string& player_id = std::get<std::string>(player);
  // The request asks for nothing but seeds: no body, or an empty object.
  if (!req.body.empty()) {
    auto object = read_object(req.body, {});
    if (auto* refusal = std::get_if<Refusal>(&object)) return *refusal;
  }
  if (const Verdict v = limiter_.allow_address(req.remote_address); !v.allowed)
    return too_many(v, kAddressOverRate);
  if (const Verdict v = limiter_.allow_seeds(player_id); !v.allowed)
    return too_many(v, "too many seed requests from this player; try again later");
  // The qualifier is needed: inside the class, the plain name finds this method and hides the free
  // function.
  const auto issued =
      server::issue_seeds(store_, secrets_.signing_key, player_id, settings_.seeds_per_request);
  // A token can carry a good signature while the store has no such player. That is answered as a
  // sign-in failure, 401, not as 404.
  if (!issued) return unauthorized("the token names a player this server does not know");
  nlohmann::json seeds = nlohmann::json::array();
  for (const IssuedSeed& s : *issued)
    seeds.push_back({{"seed", seed_hex(s.seed)}, {"ticket", s.ticket}});
  return Answer{200, {{"seeds", std::move(seeds)}}};
}

// Unlike the other handlers, this one does not call allow_address. The limiter is first asked
// whether the address or player is already barred, before the body is read; the two counters then
// travel in Trust to accept_submission, and a 429 from there is reported back to the limiter.
Api::Outcome Api::submit_score(const http::Request& req, std::string_view board) {
  if (auto refusal = unknown_board(board)) return *refusal;
  auto player = signed_in_player(req);
  if (auto* refusal = std::get_if<Refusal>(&player)) return *refusal;
  const std::string& player_id = std::get<std::string>(player);
  if (const Verdict v = limiter_.submission_barred(req.remote_address, player_id); !v.allowed)
    return too_many(v, "too many submissions from this address or player; try again later");
  // The player comes from the token and the board from the settings, so the submission is read for
  // the signed-in player.
  auto submission = read_submission(req.body, settings_.leaderboard, player_id);
  if (auto* refusal = std::get_if<Refusal>(&submission)) return *refusal;
  const Trust trust{settings_.replay_limits,
                    {today(), settings_.earned_per_day, settings_.replay_limits.start_balance},
                    limiter_.address_counter(req.remote_address),
                    limiter_.player_counter(player_id)};
  auto accepted =
      accept_submission(store_, secrets_.signing_key, std::get<Submission>(submission), trust);
  if (const auto* refusal = std::get_if<Refusal>(&accepted); refusal && refusal->status == 429) {
    // The error text doubles as the sign of which counter is full: kAddressOverRate means the
    // address, anything else the player. Rewording it in one place only would blame the wrong
    // counter.
    const Counter& full = refusal->error == kAddressOverRate ? trust.address : trust.player;
    // The limiter takes milliseconds here, so a wait of 7 seconds is passed as 7000.
    limiter_.note_over_rate(full, refusal->retry_after_seconds * 1000);
  }
  if (auto* refusal = std::get_if<Refusal>(&accepted)) return *refusal;
  const Standing& standing = std::get<Standing>(accepted);
  // Score and rank come from the standing that accept_submission returned, not from the request.
  return Answer{200, {{"accepted", true}, {"score", standing.score}, {"rank", standing.rank}}};
}

// Needs no token. The board and the limit are checked first, so a bad request costs the address
// nothing.
Api::Outcome Api::top(const http::Request& req, std::string_view board) {
  if (auto refusal = unknown_board(board)) return *refusal;
  const auto limit = top_limit(req.param("limit"));
  if (const auto* refusal = std::get_if<Refusal>(&limit)) return *refusal;
  if (const Verdict v = limiter_.allow_address(req.remote_address); !v.allowed)
    return too_many(v, kAddressOverRate);
  nlohmann::json entries = nlohmann::json::array();
  for (const Entry& entry : store_.top(settings_.leaderboard, std::get<int>(limit))) {
    entries.push_back({{"rank", entry.rank},
                       {"id", entry.id},
                       {"displayName", entry.display_name},
                       {"score", entry.score}});
  }
  return Answer{200, {{"entries", std::move(entries)}}};
}

Api::Outcome Api::player(const http::Request& req, std::string_view board, std::string_view id) {
  if (auto refusal = unknown_board(board)) return *refusal;
  // An id of the wrong shape is refused before the limiter and the store are asked, with the same
  // answer as a well-formed id that has no standing.
  if (!is_player_id(std::string(id))) return Refusal{404, "no such player on this leaderboard"};
  if (const Verdict v = limiter_.allow_address(req.remote_address); !v.allowed)
    return too_many(v, kAddressOverRate);
  std::optional<Standing> standing = store_.standing(settings_.leaderboard, id);
  if (!standing) return Refusal{404, "no such player on this leaderboard"};
  return Answer{200,
                {{"rank", standing->rank},
                 {"score", standing->score},
                 {"displayName", standing->display_name}}};
}

}  // namespace server
