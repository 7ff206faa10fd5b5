#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "rules/game_log.h"
#include "rules/replay.h"
#include "server/refusal.h"
#include "server/store.h"

namespace server {

// A score a signed-in player sends to a board, with the log of the game that
// reached it.
struct Submission {
  std::string board;
  std::string player_id;
  long long score = 0;
  rules::GameLog log;
};

// How far a submission is taken on trust.
struct Trust {
  rules::ReplayLimits replay;
  std::int64_t earned_per_day = 0;
  long long day = 0;  // today, days since 1970-01-01 UTC
};

// The submission a request body describes, or why it is refused: 400 for a
// missing or mistyped member, 422 for a score out of range or a log that
// cannot be read.
std::variant<Submission, Refusal> read_submission(std::string_view body, std::string board,
                                                  std::string player_id);

// Replays the log and, when the replay is legal and reaches the score, stores
// the score as the player's best when it beats it and answers the player's
// standing. 422 for an illegal replay, a score it does not reach, or
// diamonds over the day's cap; 401 for a player the store does not know.
// A refusal stores nothing.
std::variant<Standing, Refusal> accept_submission(Store& store, const Submission& submission,
                                                  const Trust& trust);

}  // namespace server
