/*
 * Plays out what the model decided at a turn's end, entered through the hook the constructor
 * installs. A blocked board, a new highest block and a plain turn take separate paths, and each
 * ends in rest(), which moves the model on before the advert check. The new-block path waits on
 * the clock first, so its rest() comes a second later.
 */
#include "shell/after_turn.h"

#include "board/board.h"
#include "board/game_over.h"
#include "board/progression.h"
#include "rewards/ad_flows.h"
#include "shell/leaderboard.h"
#include "shell/tutorial.h"

namespace shell {

namespace {

constexpr double kPopupAfter = 1.0;

}  // namespace

AfterTurn::AfterTurn(screen::Home& home, board::Board& board, board::Progression& progression,
                     board::GameOver& game_over, rewards::AdFlows& ad_flows, Tutorial& tutorial,
                     Leaderboard& leaderboard)
    : h_(home),
      board_(board),
      progression_(progression),
      game_over_(game_over),
      ad_flows_(ad_flows),
      tutorial_(tutorial),
      leaderboard_(leaderboard) {
  h_.hooks.turn_ended = [this](const rules::TurnEnd& end) { turn_ended(end); };
}

void AfterTurn::rest() {
  h_.game.after_turn();
  ad_flows_.advert_break_check([this] {
    if (tutorial_.active()) tutorial_.training_mode_lanes_anims();
  });
}

void AfterTurn::turn_ended(const rules::TurnEnd& end) {
  if (end.blocked) {
    leaderboard_.submit_score();
    game_over_.enter_game_over();
    h_.holds.release(screen::LaneHold::Turn);
    rest();
    return;
  }
  if (end.new_max) {
    // Popup is taken before Turn is released, so there is no moment between the two without a hold
    // on the lanes.
    h_.holds.take(screen::LaneHold::Popup);
    h_.holds.release(screen::LaneHold::Turn);
    leaderboard_.submit_score();
    h_.f.notice = screen::NoticeStep::Owed;
    progression_.create_popup(end.new_tier);
    h_.clock().after(kPopupAfter, h_.root, [this] {
      progression_.show_popup();
      h_.game.open_popup();
      h_.logged.keep();
      board_.generateNextNumber();
      rest();
    });
    return;
  }
  h_.holds.release(screen::LaneHold::Turn);
  if (end.praise) board_.combo_praise();
  rest();
}

}  // namespace shell
