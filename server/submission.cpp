#include "server/submission.h"

#include <array>
#include <cinttypes>
#include <cstdio>

#include "server/fields.h"

namespace server {

namespace {

Refusal unprocessable(std::string error) {
  return Refusal{422, std::move(error)};
}

// A game is known by its seed: its submissions count once against the day's cap.
std::string game_of(const rules::GameLog& log) {
  std::array<char, 17> hex{};
  std::snprintf(hex.data(), hex.size(), "%016" PRIx64, log.seed);
  return hex.data();
}

}  // namespace

std::variant<Submission, Refusal> read_submission(std::string_view body, std::string board,
                                                  std::string player_id) {
  auto object = read_object(body, {"score", "log"});
  if (auto* refusal = std::get_if<Refusal>(&object)) return *refusal;
  const nlohmann::json& fields = std::get<nlohmann::json>(object);
  auto score = integer_member(fields, "score");
  if (auto* refusal = std::get_if<Refusal>(&score)) return *refusal;
  auto log_text = string_member(fields, "log");
  if (auto* refusal = std::get_if<Refusal>(&log_text)) return *refusal;
  if (auto refusal = check_score(std::get<long long>(score))) return *refusal;
  rules::ParsedLog parsed = rules::parse_log(std::get<std::string>(log_text));
  if (!parsed.log) return unprocessable("the game log cannot be read: " + parsed.error);
  return Submission{std::move(board), std::move(player_id), std::get<long long>(score),
                    std::move(*parsed.log)};
}

std::variant<Standing, Refusal> accept_submission(Store& store, const Submission& submission,
                                                  const Trust& trust) {
  const rules::Replay replay = rules::replay(submission.log, trust.replay);
  if (!replay.legal) return unprocessable("the game log plays an illegal step: " + replay.error);
  if (submission.score > replay.reached) {
    return unprocessable("the game log reaches " + std::to_string(replay.reached) +
                         ", not the score " + std::to_string(submission.score));
  }
  const Claim claim{game_of(submission.log), replay.earned, trust.day, trust.earned_per_day};
  Submitted submitted =
      store.submit_best(submission.board, submission.player_id, submission.score, claim);
  switch (submitted.outcome) {
    case Submitted::Outcome::UnknownPlayer:
      return Refusal{401, "the token names a player this server does not know"};
    case Submitted::Outcome::OverDailyCap:
      return unprocessable("the game claims " + std::to_string(replay.earned) +
                           " diamonds from outside the rules, over the player's cap of " +
                           std::to_string(trust.earned_per_day) + " a day");
    case Submitted::Outcome::Stored:
      break;
  }
  return std::move(submitted.standing);
}

}  // namespace server
