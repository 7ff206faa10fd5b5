/*
 * Judges a finished daily run before the store may rank it. read_daily_run joins the day from the
 * path with the player, score and log; accept_daily_run then checks the day, the seed and ticket,
 * the replay and the score, in that order. The store is called only after all of them pass, and
 * its outcome is turned into a standing or a refusal.
 */
#include "server/daily_submission.h"

#include <algorithm>

#include "rules/replay.h"
#include "server/daily.h"
#include "server/game_digest.h"
#include "server/submission.h"

namespace server {

namespace {

Refusal unprocessable(std::string error) {
  return Refusal{422, std::move(error)};
}

// With today at 100, days 99 and 100 pass, 101 has not begun and 98 is closed. The log names its
// own date, which must match the day asked for, so a run cannot be sent to its neighbour's board.
std::optional<Refusal> check_day(const DailyRun& run, long long today) {
  const std::string date = date_of(run.day);
  if (run.day > today) return unprocessable("the daily of " + date + " has not begun");
  // A run finished offline is taken the day after its own.
  if (run.day < today - 1)
    return unprocessable("the daily of " + date +
                         " is closed: a run is taken on its day or the next");
  if (run.log.daily.empty()) return unprocessable("the game log is not a daily run");
  if (run.log.daily != date)
    return unprocessable("the game log is the daily of " + run.log.daily + ", not of " + date);
  return std::nullopt;
}

}  // namespace

// A refusal from read_submission is passed on as it is. The day is not checked here; that waits
// for check_day.
std::variant<DailyRun, Refusal> read_daily_run(std::string_view body, long long day,
                                               std::string player_id) {
  auto read = read_submission(body, {}, std::move(player_id));
  if (auto* refusal = std::get_if<Refusal>(&read)) return *refusal;
  Submission& submission = std::get<Submission>(read);
  return DailyRun{day, std::move(submission.player_id), submission.score,
                  std::move(submission.log)};
}

std::variant<DailySubmitted, Refusal> accept_daily_run(DailyStore& store, const SigningKey& key,
                                                       const DailyRun& run,
                                                       const DailyTerms& terms) {
  if (auto refusal = check_day(run, terms.today)) return *refusal;
  const DailySeed seed = daily_seed(key, run.day);
  if (run.log.seed != seed.seed ||
      !daily_ticket_holds(key, seed.date, run.log.seed, run.log.ticket))
    return unprocessable("the game is not played on the seed of the daily of " + seed.date);
  // Nothing from outside the rules: the model refuses it in a daily run (a
  // start balance with its reason), and these bounds hold whatever a log says.
  rules::ReplayLimits limits;
  limits.earned_per_game = 0;
  limits.continues_per_game = 0;
  const rules::Replay replay = rules::replay(run.log, limits);
  if (!replay.legal) return unprocessable("the game log plays an illegal step: " + replay.error);
  if (!replay.over) return unprocessable("a daily run is sent once it has ended at game over");
  // The claim may be lower than the replay: with 500 reached, 480 passes and is ranked as 480,
  // while 501 is refused.
  if (run.score > replay.reached) {
    return unprocessable("the game log reaches " + std::to_string(replay.reached) +
                         ", not the score " + std::to_string(run.score));
  }
  // The store keeps this digest beside the ranked run, so the same log sent again is answered as
  // ranked and a different one as practice.
  const std::string digest = digest_game(run.log, 0).whole;
  DailySubmitted submitted = store.submit(run.day, run.player_id, run.score, digest,
                                          terms.now_seconds, terms.address, terms.player);
  using Outcome = DailySubmitted::Outcome;
  switch (submitted.outcome) {
    case Outcome::UnknownPlayer:
      return Refusal{401, "the token names a player this server does not know"};
    case Outcome::AddressOverRate:
      // Milliseconds round up to seconds, at least 1: 1001 ms gives 2, and 0 ms gives 1, so no
      // caller is told to retry at once.
      return Refusal{429, kAddressOverRate, std::max(1LL, (submitted.retry_after_ms + 999) / 1000)};
    case Outcome::PlayerOverRate:
      return Refusal{429, kPlayerOverRate, std::max(1LL, (submitted.retry_after_ms + 999) / 1000)};
    case Outcome::Ranked:
    case Outcome::Practice:
      // The store returns the streak as kept up to its last day; this reads it as of today, by the
      // same rule as DailyStore::streak.
      submitted.streak = current_streak(submitted.streak, terms.today);
      return submitted;
  }
  return submitted;
}

}  // namespace server
