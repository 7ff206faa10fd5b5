/*
 * Replays a log on a record of its own and reports the state it leads to. The starting balance is
 * tested first; then `Game::replay` plays the events and calls back to have the running totals
 * held against the limits. The results are copied out whether or not the log was legal.
 */
#include "rules/replay.h"

#include <limits>

#include "data/count_ceiling.h"
#include "rules/game.h"

namespace rules {

ReplayLimits ReplayLimits::trusting() {
  ReplayLimits limits;
  limits.start_balance = data::kCountCeiling;
  limits.earned_per_game = data::kCountCeiling;
  limits.continues_per_game = std::numeric_limits<int>::max();
  return limits;
}

Replay replay(const GameLog& log, const ReplayLimits& limits) {
  Replay out;
  out.start_balance = log.balance;
  if (log.balance > limits.start_balance) {
    out.error = "a starting balance of " + std::to_string(log.balance) + " diamonds, over " +
                std::to_string(limits.start_balance);
    // Nothing is played here, so all but the error and the starting balance keep their defaults.
    return out;
  }
  data::Globals g;
  Draws unused(0);
  Game game(g, unused);
  const Verdict refused = game.replay(log, [&]() -> Verdict {
    // A total equal to its bound passes: with the default limits the tenth continue is accepted
    // and the eleventh refused.
    if (game.earned() > limits.earned_per_game)
      return "more diamonds from outside the rules than a game allows";
    if (game.continues() > limits.continues_per_game) return "too many continues";
    return std::nullopt;
  });
  out.error = refused.value_or("");
  out.legal = !refused;
  out.score = g.score;
  out.reached = game.reached();
  out.turns = game.turns();
  out.max_block = g.maxOcta;
  out.balance = g.myDiamonds;
  out.earned = game.earned();
  out.gifts = game.gifts();
  out.continues = game.continues();
  out.over = game.over();
  out.daily = log.daily;
  out.board = g.LanesArray;
  out.numbers = g.numbers;
  return out;
}

}  // namespace rules
