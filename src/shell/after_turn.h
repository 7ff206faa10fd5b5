#pragma once

#include "rules/turn.h"
#include "screen/home.h"

namespace board {
class Board;
class GameOver;
class Progression;
}  // namespace board

namespace rewards {
class AdFlows;
}  // namespace rewards

namespace shell {

class Leaderboard;
class Tutorial;

// What follows a turn end, conducted in one place: the continue offer of a
// blocked board, the popup of a new highest block a second later, the combo
// praise, then the advert break's count and the tutorial's step. The game
// model has decided each of them; this plays them in their order.
class AfterTurn {
 public:
  AfterTurn(screen::Home& home, board::Board& board, board::Progression& progression,
            board::GameOver& game_over, rewards::AdFlows& ad_flows, Tutorial& tutorial,
            Leaderboard& leaderboard);

  void turn_ended(const rules::TurnEnd& end);

 private:
  // The advert-break count and the tutorial's step, after any outcome.
  void rest();

  screen::Home& h_;
  board::Board& board_;
  board::Progression& progression_;
  board::GameOver& game_over_;
  rewards::AdFlows& ad_flows_;
  Tutorial& tutorial_;
  Leaderboard& leaderboard_;
};

}  // namespace shell
