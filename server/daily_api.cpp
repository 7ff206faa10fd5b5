/*
 * Answers the daily run's HTTP requests with JSON or a refusal. Today's seed needs no date from
 * the path, a submission takes any calendar day and leaves its window to accept_daily_run, and the
 * two board reads go through kept_day first. Each handler returns at its first refusal, so the
 * steps below may rely on those above. The seed and submit handlers sign the caller in before they
 * ask the limiter, and a submission's rate refusal is reported back to it.
 */
#include "server/daily_api.h"

#include "server/daily.h"
#include "server/daily_submission.h"
#include "server/fields.h"
#include "server/submission.h"
#include "server/tickets.h"
#include "server/tokens.h"

namespace server {

namespace {

constexpr long long kDaySeconds = 86400;

Refusal too_many(const Verdict& verdict) {
  return Refusal{429, kAddressOverRate, verdict.retry_after.count()};
}

// The same refusal serves a text that is no date, a day to come and a board no longer kept, so a
// caller cannot tell them apart.
Refusal no_board() {
  return Refusal{404, "no daily board for that day"};
}

}  // namespace

long long DailyApi::today_number() const {
  return day_number(settings_.clock());
}

std::variant<long long, Refusal> DailyApi::kept_day(std::string_view date) const {
  const std::optional<long long> day = day_of(date);
  const long long today = today_number();
  // With kDailyKeptDays at 3 and today day 100, days 97 to 100 pass. This agrees with the store,
  // which lets day 97's board expire as day 101 begins. The empty case is tested first because the
  // others dereference it.
  if (!day || *day > today || *day < today - DailyStore::kDailyKeptDays) return no_board();
  return *day;
}

std::variant<Answer, Refusal> DailyApi::route(const http::Request& req, const Route& route) {
  if (route.kind == Route::Kind::DailyToday) return today(req);
  if (route.kind == Route::Kind::DailySubmit) {
    // A run for a day past is told why it is refused.
    const std::optional<long long> named = day_of(route.date);
    // Only a malformed date stops here; a day too old or too early goes on to check_day, whose 422
    // gives the reason.
    if (!named) return no_board();
    return submit(req, *named);
  }
  const auto day = kept_day(route.date);
  if (const auto* refusal = std::get_if<Refusal>(&day)) return *refusal;
  if (route.kind == Route::Kind::DailyTop) return top(req, std::get<long long>(day));
  // Whatever kind is left ends here, so a new daily route needs its own branch above.
  return player(req, std::get<long long>(day), route.player);
}

DailyApi::Outcome DailyApi::today(const http::Request& req) {
  auto player = signed_in_(req);
  if (auto* refusal = std::get_if<Refusal>(&player)) return *refusal;
  const std::string& player_id = std::get<std::string>(player);
  if (const Verdict v = limiter_.allow_address(req.remote_address); !v.allowed) return too_many(v);
  // One reading of the clock gives the day, the seed and the countdown, so they cannot fall on two
  // sides of midnight.
  const auto now = settings_.clock();
  const long long day = day_number(now);
  const DailySeed seed = daily_seed(secrets_.signing_key, day);
  const long long now_seconds =
      std::chrono::floor<std::chrono::seconds>(now).time_since_epoch().count();
  // The countdown runs to the start of the next UTC day: day 100 ends at 101 * 86400 = 8726400, so
  // second 8726399 answers 1. Score and rank are added below only when the player has a ranked run
  // today.
  nlohmann::json body = {{"date", seed.date},
                         {"seed", seed_hex(seed.seed)},
                         {"ticket", seed.ticket},
                         {"streak", store_.streak(player_id, day).days},
                         {"nextInSeconds", (day + 1) * kDaySeconds - now_seconds},
                         {"played", false}};
  if (const std::optional<Standing> standing = store_.standing(day, player_id)) {
    body["played"] = true;
    body["score"] = standing->score;
    body["rank"] = standing->rank;
  }
  return Answer{200, std::move(body)};
}

DailyApi::Outcome DailyApi::submit(const http::Request& req, long long day) {
  auto player = signed_in_(req);
  if (auto* refusal = std::get_if<Refusal>(&player)) return *refusal;
  const std::string& player_id = std::get<std::string>(player);
  // Asked before the body is parsed and the log replayed, so a barred caller costs neither.
  if (const Verdict v = limiter_.submission_barred(req.remote_address, player_id); !v.allowed)
    return Refusal{429, "too many submissions from this address or player; try again later",
                   v.retry_after.count()};
  auto run = read_daily_run(req.body, day, player_id);
  if (auto* refusal = std::get_if<Refusal>(&run)) return *refusal;
  const auto now = settings_.clock();
  const DailyTerms terms{
      day_number(now), std::chrono::floor<std::chrono::seconds>(now).time_since_epoch().count(),
      limiter_.address_counter(req.remote_address), limiter_.player_counter(player_id)};
  auto accepted = accept_daily_run(store_, secrets_.signing_key, std::get<DailyRun>(run), terms);
  // The refusal's text is what tells the two counters apart, so accept_daily_run must keep using
  // kAddressOverRate for the address alone. The wait was rounded up to whole seconds there: 1500
  // ms left comes back as 2 and is noted as 2000.
  if (const auto* refusal = std::get_if<Refusal>(&accepted); refusal && refusal->status == 429) {
    const Counter& full = refusal->error == kAddressOverRate ? terms.address : terms.player;
    limiter_.note_over_rate(full, refusal->retry_after_seconds * 1000);
  }
  if (auto* refusal = std::get_if<Refusal>(&accepted)) return *refusal;
  const DailySubmitted& submitted = std::get<DailySubmitted>(accepted);
  const bool ranked = submitted.outcome == DailySubmitted::Outcome::Ranked;
  nlohmann::json body = {{"accepted", true},
                         {"ranked", ranked},
                         {"date", date_of(day)},
                         {"score", submitted.standing.score},
                         {"rank", submitted.standing.rank},
                         {"streak", submitted.streak.days}};
  // Score and rank are then those of the earlier ranked run, not of the run just sent.
  if (!ranked) body["practice"] = true;
  return Answer{200, std::move(body)};
}

DailyApi::Outcome DailyApi::top(const http::Request& req, long long day) {
  // A bad limit is refused before the limiter or Redis is asked.
  const auto limit = top_limit(req.param("limit"));
  if (const auto* refusal = std::get_if<Refusal>(&limit)) return *refusal;
  if (const Verdict v = limiter_.allow_address(req.remote_address); !v.allowed) return too_many(v);
  nlohmann::json entries = nlohmann::json::array();
  for (const Entry& entry : store_.top(day, std::get<int>(limit))) {
    entries.push_back({{"rank", entry.rank},
                       {"id", entry.id},
                       {"displayName", entry.display_name},
                       {"score", entry.score}});
  }
  return Answer{200, {{"date", date_of(day)}, {"entries", std::move(entries)}}};
}

DailyApi::Outcome DailyApi::player(const http::Request& req, long long day, std::string_view id) {
  const std::string player_id(id);
  // A malformed id gets the same 404 as a player without a run, and never reaches the store.
  if (!is_player_id(player_id)) return Refusal{404, "no such player on this daily board"};
  if (const Verdict v = limiter_.allow_address(req.remote_address); !v.allowed) return too_many(v);
  const std::optional<Standing> standing = store_.standing(day, player_id);
  if (!standing) return Refusal{404, "no such player on this daily board"};
  // The streak is as of today, not of the board's day: a row on an older board shows 0 once the
  // player has missed both yesterday and today.
  return Answer{200,
                {{"date", date_of(day)},
                 {"rank", standing->rank},
                 {"score", standing->score},
                 {"displayName", standing->display_name},
                 {"streak", store_.streak(player_id, today_number()).days}}};
}

}  // namespace server
