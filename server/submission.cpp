/*
 * Turns a request body into a score submission and decides whether it is stored. Parsing yields a
 * Submission or a Refusal; acceptance then goes through the ticket, the player, the replay and
 * last the store's all-or-nothing write. Each step hands on its result or a Refusal that ends the
 * work. The replay depends only on the log and its limits, so it runs once, while the checks
 * against the player's latest game are repeated when another submission changed that game before
 * the write.
 */
#include "server/submission.h"

#include "server/backups.h"
#include "server/fields.h"
#include "server/game_digest.h"
#include "server/tickets.h"

namespace server {

namespace {

// Tries at storing while the player's other submissions change the latest game.
constexpr int kAttempts = 5;

Refusal unprocessable(std::string error) {
  return Refusal{422, std::move(error)};
}

// The ticket's content when the server issued it for the log's seed.
std::variant<Ticket, Refusal> ticket_of(const SigningKey& key, const rules::GameLog& log) {
  constexpr const char* kNotIssued = "the game is played on a seed the server did not issue: ";
  if (log.ticket.empty())
    return unprocessable(std::string(kNotIssued) + "its log carries no ticket");
  std::optional<Ticket> ticket = read_ticket(key, log.ticket);
  if (!ticket) return unprocessable(std::string(kNotIssued) + "its ticket is not the server's");
  // A genuine ticket counts only for the seed it was issued with, so it cannot vouch for another
  // log. Whose ticket it is gets checked later, in check_latest.
  if (ticket->seed != log.seed)
    return unprocessable(std::string(kNotIssued) + "its ticket is for another seed");
  return std::move(*ticket);
}

// Why the game may not be the player's latest, judged by what the store held.
std::optional<Refusal> check_latest(const Latest& latest, const Ticket& ticket,
                                    const std::string& player_id) {
  if (!latest.player_known)
    return Refusal{401, "the token names a player this server does not know"};
  if (ticket.player_id != player_id)
    return unprocessable("the game is played on another player's seed");
  // Equal issue numbers pass, since that is the latest game sent again or further along. With
  // issue 7 held, 6 is refused, 8 is a newer game, and 7 goes on to the digest check in
  // accept_submission.
  if (latest.game && ticket.issue < latest.game->issue) {
    return Refusal{422,
                   "the device is behind: the game is older than the player's latest, which "
                   "the server holds; games are ranked in the order their seeds were issued",
                   0, kBehind};
  }
  return std::nullopt;
}

std::string count_of(std::int64_t diamonds) {
  return std::to_string(diamonds) + " diamonds";
}

}  // namespace

std::variant<Submission, Refusal> read_submission(std::string_view body, std::string board,
                                                  std::string player_id) {
  auto object = read_object(body, {"score", "log"});
  if (auto* refusal = std::get_if<Refusal>(&object)) return *refusal;
  // A reference into `object`, which therefore has to outlive the reads below.
  const nlohmann::json& fields = std::get<nlohmann::json>(object);
  auto score = integer_member(fields, "score");
  if (auto* refusal = std::get_if<Refusal>(&score)) return *refusal;
  auto log_text = string_member(fields, "log");
  if (auto* refusal = std::get_if<Refusal>(&log_text)) return *refusal;
  // Done before the log is parsed, so a score out of range costs no parsing.
  if (auto refusal = check_score(std::get<long long>(score))) return *refusal;
  rules::ParsedLog parsed = rules::parse_log(std::get<std::string>(log_text));
  if (!parsed.log) return unprocessable("the game log cannot be read: " + parsed.error);
  return Submission{std::move(board), std::move(player_id), std::get<long long>(score),
                    std::move(*parsed.log)};
}

std::variant<Standing, Refusal> accept_submission(Store& store, const SigningKey& key,
                                                  const Submission& submission,
                                                  const Trust& trust) {
  const rules::GameLog& log = submission.log;
  // The ticket and the player first: a log on a seed of nobody's costs no replay.
  auto checked = ticket_of(key, log);
  if (auto* refusal = std::get_if<Refusal>(&checked)) return *refusal;
  const Ticket& ticket = std::get<Ticket>(checked);
  Latest latest = store.latest_game(submission.player_id);
  if (auto refusal = check_latest(latest, ticket, submission.player_id)) return *refusal;
  // The start balance is judged against the player's carry, in the store.
  rules::ReplayLimits limits = trust.replay;
  limits.start_balance = rules::ReplayLimits::trusting().start_balance;
  const rules::Replay replay = rules::replay(log, limits);
  if (!replay.legal) return unprocessable("the game log plays an illegal step: " + replay.error);
  // Only a score above what the replay reaches is refused: with 900 reached, 850 passes and 901
  // does not. The store is then given the score as sent, not the one reached.
  if (submission.score > replay.reached) {
    return unprocessable("the game log reaches " + std::to_string(replay.reached) +
                         ", not the score " + std::to_string(submission.score));
  }
  // The first attempt uses the latest game read before the replay. Later ones read it again,
  // because the store has just said that copy is outdated, and the newer game may now refuse this
  // one.
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (attempt > 0) {
      latest = store.latest_game(submission.player_id);
      if (auto refusal = check_latest(latest, ticket, submission.player_id)) return *refusal;
    }
    const std::optional<KnownGame>& known = latest.game;
    const bool same = known && ticket.issue == known->issue;
    // An equal count passes, so sending the same log twice is not refused here. With 120 events
    // held, 119 are too few, while 120 or 150 go on to the digests.
    if (same && log.events.size() < known->events) {
      return Refusal{422,
                     "the device is behind: the server holds this game further along, and its "
                     "log stops before the " +
                         std::to_string(known->events) + " events already accepted",
                     0, kBehind};
    }
    // A game already accepted may grow but not change: with 120 events held and 150 sent, the
    // digest up to event 120 must equal the stored one. The check above ensures that the log has
    // that many events.
    const GameDigests digests = digest_game(log, same ? known->events : 0);
    if (same && digests.prefix != known->digest)
      return unprocessable("the seed was played before as another game");
    // The fields go by position. The starting balance is the log's own statement, which the store
    // judges against the carry; the final balance, the earnings and the gifts come from the
    // replay.
    const Played played{seed_hex(log.seed), ticket.issue,   log.events.size(), digests.whole,
                        log.balance,        replay.balance, replay.earned,     replay.gifts};
    // `known` goes along so that the store can compare it with what it holds at the moment of
    // writing. The checks above would otherwise rest on a game that had been replaced since.
    Submitted submitted =
        store.submit_best(submission.board, submission.player_id, submission.score, played, known,
                          trust.allowance, trust.address, trust.player);
    switch (submitted.outcome) {
      case Submitted::Outcome::Changed:
        // Continues the for loop, not the switch, and so starts the next attempt.
        continue;
      case Submitted::Outcome::UnknownPlayer:
        return Refusal{401, "the token names a player this server does not know"};
      case Submitted::Outcome::OverDailyCap:
        return unprocessable(
            "the game claims " + count_of(submitted.claimed) +
            " from outside the rules (videos, breaks, gifts and a start beyond what the "
            "player's last game left), over the player's cap of " +
            count_of(trust.allowance.earned_per_day) + " a day");
      case Submitted::Outcome::StartOverCap:
        return unprocessable("the game says it began with " + count_of(log.balance) +
                             ", more than the player's last game left and over the cap of " +
                             count_of(trust.allowance.start_balance));
      case Submitted::Outcome::GiftsAtOnce:
        return unprocessable(
            "the log claims more than one daily gift since its game was last accepted");
      case Submitted::Outcome::GiftToday:
        return unprocessable("the log claims a second daily gift on one day (UTC)");
      case Submitted::Outcome::AddressOverRate:
        // Milliseconds are rounded up to whole seconds, so the client does not come back too
        // early: 1500 gives 2 and 1 gives 1. The floor of 1 keeps a wait of 0 from inviting an
        // immediate retry.
        return Refusal{429, kAddressOverRate,
                       std::max(1LL, (submitted.retry_after_ms + 999) / 1000)};
      case Submitted::Outcome::PlayerOverRate:
        return Refusal{429, kPlayerOverRate,
                       std::max(1LL, (submitted.retry_after_ms + 999) / 1000)};
      case Submitted::Outcome::Stored:
        // The backup gets the text written anew from the parsed log, together with the counts of
        // events and turns.
        Backups(store).keep(
            submission.player_id,
            {{ticket.issue, log.events.size(), replay.turns}, played.game, rules::to_text(log)});
        return std::move(submitted.standing);
    }
  }
  // Reached only when every attempt ended in Changed, as the other outcomes return.
  return Refusal{409, "the player's other submissions kept changing their latest game; send again"};
}

}  // namespace server
