#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/globals.h"
#include "rules/game_log.h"

namespace rules {

// What a replay takes on trust, and how far. Videos, advert breaks, daily
// gifts and the balance a game starts with happen outside the rules: a log
// may claim them only up to these bounds.
struct ReplayLimits {
  std::int64_t start_balance = 100'000;   // diamonds a game may say it started with
  std::int64_t earned_per_game = 50'000;  // diamonds from videos, breaks and gifts together
  int continues_per_game = 10;
  // The tutorial's fixed blocks ("2A", "4A") may stand only before this many shots.
  int tutorial_shots = 5;

  // No bound on what happens outside the rules: whether a log is the game,
  // not whether its claims are believable.
  static ReplayLimits trusting();
};

// A game played again from its log through the rules.
struct Replay {
  bool legal = false;
  std::string error;         // the first illegal step, naming its event
  std::int64_t score = 0;    // the score at the log's end
  std::int64_t reached = 0;  // the highest score the game reached
  int turns = 0;             // shots, tools, continues and removals resolved
  int max_block = 0;
  std::int64_t earned = 0;  // diamonds claimed from outside the rules
  std::int64_t combos = 0;  // diamonds claimed for combos
  std::int64_t spent = 0;   // diamonds the tools cost
  data::Lanes board{};      // the board and the next blocks' set the log leads to
  std::array<int, 6> numbers{};
};

// Plays the log from an empty board. Every step must be one the game allows
// where it stands: a shot into a lane that takes it, a tool on blocks that
// are there and paid from diamonds the game can have had, an undo the turn
// end allowed, a continue after game over, the new blocks and the removal
// only when a new highest block brought them.
Replay replay(const GameLog& log, const ReplayLimits& limits = {});

}  // namespace rules
