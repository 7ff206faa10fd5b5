#include "board/board.h"
#include "board/style.h"
#include "data/count_ceiling.h"
#include "scene/tween.h"

namespace board {

void Board::_on_btn_lane_pressed(int lane) {
  h_.f.selectedLane = lane;
  h_.holds.take(LaneHold::Turn);
  // An undo must not run on the cell and next block this shot is using;
  // the next turn end sets the button again.
  Home::call(h_.hooks.set_undo_enabled, false);
  Action_btn_lane_pressed();
}

void Board::Action_btn_lane_pressed() {
  data::Globals& g = h_.g;
  ScreenFields& f = h_.f;
  const int lane = f.selectedLane;
  h_.play("bip0");

  int target = 0;
  for (int row = 1; row <= 7 && target == 0; ++row)
    if (data::block_at(g.LanesArray, lane, row) == 0) target = row;

  const int shot = f.nextNumber;
  if (target != 0) {
    f.selectedRow = target;
    data::block_at(g.LanesArray, lane, target) = shot;
    if (target < 7) {
      const scene::Vec2 centre{43, 43};
      slider_->visible = true;
      slider_->tint = data::Dict_numbers().tint(shot).with_alpha(0.3f);
      slider_->scale = 1;
      scene::tween_pos(h_.clock(), slider_, cell_pos(lane, 7) + centre,
                       cell_pos(lane, target) + centre, 0.15,
                       [this, lane, target, shot] { land_after_slide(lane, target, shot); });
    } else {
      scene::Node* view = cells_[lane][7];
      labels_[lane][7]->text = data::Dict_numbers().label(shot);
      view->scale = 0.01f;
      scene::tween_scale(h_.clock(), view, 0.01f, 1, 0.2);
      f.undoPossible = 1;
      f.undoLane = lane;
      f.undoRow = 7;
      f.undoBlock = shot;
      draw_cell(lane, 7);
      generateNextNumber();
      g.FocusLaneRow.push_back({lane, 7});
      pause2();
    }
  } else if (data::block_at(g.LanesArray, lane, 7) == shot && data::Catalogue::can_raise(shot, 1)) {
    // A full lane whose bottom block is the last one ("512Z") takes no hit:
    // there is no block above it.
    data::block_at(g.LanesArray, lane, 7) += 1;
    f.undoPossible = 0;
    f.addScore = data::Dict_numbers().face_value(data::block_at(g.LanesArray, lane, 7)) *
                 g.myScoreMultiplier;
    draw_cell(lane, 7);
    generateNextNumber();
    g.FocusLaneRow.push_back({lane, 7});
    g.score = data::capped_add(g.score, f.addScore);
    f.addScore = 0;
    show_score();
    pause2();
  } else {
    h_.holds.release(LaneHold::Turn);
  }
  Home::call(h_.hooks.discard_popups);
}

void Board::land_after_slide(int lane, int row, int shot) {
  ScreenFields& f = h_.f;
  slider_->visible = false;
  labels_[lane][row]->text = data::Dict_numbers().label(shot);
  f.undoPossible = 1;
  f.undoLane = lane;
  f.undoRow = row;
  f.undoBlock = shot;
  draw_cell(lane, row);
  generateNextNumber();
  h_.g.FocusLaneRow.push_back({lane, row});
  pause2();
}

void Board::fill_blanks() {
  h_.holds.take(LaneHold::Turn);
  h_.clock().after(0.1, h_.root, [this] {
    compact(h_.g.LanesArray, h_.g.FocusLaneRow);
    redraw();
    pause2();
  });
}

}  // namespace board
