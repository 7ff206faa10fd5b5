/*
 * Runs the timed steps of a turn, its end and the combo praise. Each pause takes the Turn hold
 * before starting its timer, and finish_cycle ends the turn.
 */
#include "board/board.h"
#include "scene/tween.h"

namespace board {

void Board::pause1() {
  h_.holds.take(screen::LaneHold::Turn);
  Timer1.start();
}

void Board::pause2() {
  h_.holds.take(screen::LaneHold::Turn);
  Timer2.start();
}

void Board::pause3() {
  h_.holds.take(screen::LaneHold::Turn);
  Timer3.start();
}

void Board::finish_cycle() {
  if (!h_.sv.ads.is_rewarded_loaded()) h_.sv.ads.load_rewarded();
  h_.game_data.save_and_reload(h_.g);
  show_level();
  clear_anim_instances();

  const rules::TurnEnd end = h_.game.finish_cycle();
  screen::Home::call(h_.hooks.set_undo_enabled, end.undo_allowed);
  // With a turn_ended hook set, the Turn hold is not released here; that is left to whoever
  // handles the turn end.
  if (h_.hooks.turn_ended)
    h_.hooks.turn_ended(end);
  else
    h_.holds.release(screen::LaneHold::Turn);
}

void Board::combo_praise() {
  const int n = h_.g.comboCounter;
  praised_ = h_.game.dues().combo;
  lbl_Combo_1->text = h_.random_word();
  lbl_Combo_2->text = "Combo x" + std::to_string(n);
  // Centres the 168 wide label on an 86 wide span that starts at combo_pos.x: 43 - 84 = -41.
  const scene::Vec2 at = combo_pos + scene::Vec2{-41, 40};
  lbl_Combo_2->pos = at;
  lbl_Combo_2->visible = true;
  scene::tween_alpha(h_.clock(), lbl_Combo_2, 0, 1, 0.3, [this, at] {
    scene::tween_pos(h_.clock(), lbl_Combo_2, at, at + scene::Vec2{0, 86}, 0.6, [this] {
      scene::tween_alpha(h_.clock(), lbl_Combo_2, 1, 0, 0.3);
      Anim_combo1->play();
    });
  });
}

}  // namespace board
