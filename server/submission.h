#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "rules/game_log.h"
#include "rules/replay.h"
#include "server/refusal.h"
#include "server/store.h"
#include "server/tokens.h"

namespace server {

// A score a signed-in player sends to a board, with the log of the game that
// reached it.
struct Submission {
  std::string board;
  std::string player_id;
  long long score = 0;
  rules::GameLog log;
};

// How far a submission is taken on trust: within its game (the replay's
// limits but the start balance, which the allowance bounds) and across games.
// The rate counters a stored submission counts on.
struct Trust {
  rules::ReplayLimits replay;
  Allowance allowance;
  Counter address;
  Counter player;
};

constexpr const char* kAddressOverRate = "too many requests from this address; try again later";
constexpr const char* kPlayerOverRate = "too many submissions from this player; try again later";

// The submission a request body describes, or why it is refused: 400 for a
// missing or mistyped member, 422 for a score out of range or a log that
// cannot be read.
std::variant<Submission, Refusal> read_submission(std::string_view body, std::string board,
                                                  std::string player_id);

// Checks the log's ticket, replays the log and, when the replay is legal,
// reaches the score and goes on from what the player's latest game left,
// stores the score as the player's best when it beats it and answers the
// player's standing. 422 for a seed the server did not issue to the player,
// an illegal replay, a score it does not reach, an older game or another
// game on a seed already played, diamonds the server cannot account for;
// 401 for a player the store does not know; 409 when the player's other
// submissions kept changing the latest game meanwhile; 429 when the address or
// the player is over its rate. A refusal stores nothing.
std::variant<Standing, Refusal> accept_submission(Store& store, const SigningKey& key,
                                                  const Submission& submission, const Trust& trust);

}  // namespace server
