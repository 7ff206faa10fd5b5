#include "board/board.h"
#include "scene/tween.h"

namespace board {

void Board::pause1() {
  h_.holds.take(LaneHold::Turn);
  Timer1.start();
}

void Board::pause2() {
  h_.holds.take(LaneHold::Turn);
  Timer2.start();
}

void Board::pause3() {
  h_.holds.take(LaneHold::Turn);
  Timer3.start();
}

void Board::finish_cycle() {
  data::Globals& g = h_.g;
  ScreenFields& f = h_.f;

  if (!h_.sv.ads.is_rewarded_loaded()) h_.sv.ads.load_rewarded();
  h_.game_data.save_and_reload(g);
  show_level();
  clear_anim_instances();

  // The undo may only take back a cell that still holds the block its shot put there.
  const bool undo_cell_holds_shot =
      data::is_playing_cell(f.undoLane, f.undoRow) && f.undoBlock != 0 &&
      data::block_at(g.LanesArray, f.undoLane, f.undoRow) == f.undoBlock;
  Home::call(h_.hooks.set_undo_enabled, f.undoPossible == 1 && undo_cell_holds_shot);
  f.undoPossible = 1;

  g.gameover = board_blocked(g.LanesArray, f.nextNumber) ? 1 : 0;

  auto rest = [this] {
    ++h_.f.adBreakCounter;
    auto tutorial = [this] {
      if (h_.f.training_mode == 1) Home::call(h_.hooks.training_mode_lanes_anims);
    };
    if (h_.hooks.advert_break_check)
      h_.hooks.advert_break_check(tutorial);
    else
      tutorial();
  };

  if (g.gameover == 1) {
    Home::call(h_.hooks.submit_score);
    Home::call(h_.hooks.enter_game_over);
    h_.holds.release(LaneHold::Turn);
    rest();
    return;
  }
  if (g.newMaxOcta == 1 && g.maxOcta >= 10) {
    h_.holds.take(LaneHold::Popup);
    h_.holds.release(LaneHold::Turn);
    Home::call(h_.hooks.submit_score);
    f.newMaxOctaUnlocked = 1;
    Home::call(h_.hooks.create_popup);
    h_.clock().after(1.0, h_.root, [this, rest] {
      data::Globals& g = h_.g;
      Home::call(h_.hooks.show_popup);
      g.numbers = data::Dict_numbers().spawn_set(g.maxOcta);
      h_.game_data.save_game(g);
      generateNextNumber();
      g.comboCounter = 0;
      rest();
    });
    return;
  }
  h_.holds.release(LaneHold::Turn);
  if (g.comboCounter >= 4)
    combo_praise();
  else
    g.comboCounter = 0;
  rest();
}

void Board::combo_praise() {
  const int n = h_.g.comboCounter;
  lbl_Combo_1->text = h_.random_word();
  lbl_Combo_2->text = "Combo x" + std::to_string(n);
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
