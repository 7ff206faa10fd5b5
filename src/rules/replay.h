#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/globals.h"
#include "rules/game_log.h"

namespace rules {

// What a replay takes on trust, and how far: the facts from outside the
// rules (how videos ended, the gift's digits, the balance a game began
// with) may add up only to these bounds within one game.
struct ReplayLimits {
  std::int64_t start_balance = 100'000;   // diamonds a game may say it began with
  std::int64_t earned_per_game = 50'000;  // diamonds from videos, breaks and gifts together
  int continues_per_game = 10;

  // No bound: whether a log is the game, not whether its claims are believable.
  static ReplayLimits trusting();
};

// A game played again from its log through the rules.
struct Replay {
  bool legal = false;
  std::string error;         // the first illegal step, naming its event
  std::int64_t score = 0;    // the score at the log's end
  std::int64_t reached = 0;  // the highest score the game reached
  int turns = 0;             // turn ends played
  int max_block = 0;
  std::int64_t start_balance = 0;  // the diamonds the header says the game began with
  std::int64_t balance = 0;        // the diamonds at the log's end
  std::int64_t earned = 0;         // diamonds from outside the rules: videos, breaks, gifts
  int gifts = 0;                   // daily gifts claimed
  int continues = 0;
  bool over = false;    // the log ends at game over
  std::string daily;    // the day of a daily run, empty for another game
  data::Lanes board{};  // the board and the next blocks' set the log leads to
  std::array<int, 6> numbers{};
};

// Gives the log's choices, in order, to the game's own model from an empty
// board: every step must be one the game allows where it then stands.
Replay replay(const GameLog& log, const ReplayLimits& limits = {});

}  // namespace rules
