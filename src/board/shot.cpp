/*
 * Carries out a shot into a lane: the rules decide its outcome, and the board then draws it and
 * goes on to pause2(). A sliding block does so only on landing, through land_after_slide(), while
 * a refused shot ends at once. fill_blanks() reaches pause2() the same way after a short delay.
 */
#include "board/board.h"
#include "board/style.h"
#include "scene/tween.h"

namespace board {

void Board::_on_btn_lane_pressed(int lane) {
  if (h_.game.may_shoot(lane)) return;
  h_.holds.take(screen::LaneHold::Turn);
  // An undo must not run on the cell and next block this shot is using;
  // the next turn end sets the button again.
  screen::Home::call(h_.hooks.set_undo_enabled, false);
  Action_btn_lane_pressed(lane);
}

// Expects the Turn hold to be taken already. Only the Refused case releases it here.
void Board::Action_btn_lane_pressed(int lane) {
  h_.play("bip0");
  const rules::Shot shot = h_.game.shoot(lane);
  const data::Cell at = shot.cell;
  switch (shot.kind) {
    case rules::Shot::Kind::Slides: {
      const scene::Vec2 centre{43, 43};
      slider_->visible = true;
      slider_->tint = data::Dict_numbers().tint(shot.block).with_alpha(0.3f);
      slider_->scale = 1;
      // The lambda copies cell and block, because `shot` is gone by the time the slide ends. The
      // trail below uses the same path and 0.15 duration to stay with the slider.
      scene::tween_pos(h_.clock(), slider_, cell_pos(at.lane, 7) + centre,
                       cell_pos(at.lane, at.row) + centre, 0.15,
                       [this, at, block = shot.block] { land_after_slide(at, block); });
      effects_.follow_shot(cell_pos(at.lane, 7) + centre, cell_pos(at.lane, at.row) + centre,
                           shot.block, 0.15);
      break;
    }
    case rules::Shot::Kind::Drops: {
      scene::Node* view = cells_[at.lane][7];
      labels_[at.lane][7]->text = data::Dict_numbers().label(shot.block);
      view->scale = 0.01f;
      scene::tween_scale(h_.clock(), view, 0.01f, 1, 0.2);
      draw_cell(at.lane, 7);
      generateNextNumber();
      pause2();
      break;
    }
    case rules::Shot::Kind::Hits:
      draw_cell(at.lane, 7);
      generateNextNumber();
      show_score();
      pause2();
      break;
    case rules::Shot::Kind::Refused: {
      // Indexed by row number, 1 to 7, so slot 0 stays 0. No next number is drawn and pause2() is
      // not called, so the turn does not advance.
      std::array<int, 8> ids{};
      for (int row = 1; row <= 7; ++row)
        ids[static_cast<std::size_t>(row)] = data::block_at(h_.g.LanesArray, lane, row);
      effects_.refuse(lane, ids);
      h_.holds.release(screen::LaneHold::Turn);
      break;
    }
  }
  // Runs for every outcome, even while a slide is still under way.
  screen::Home::call(h_.hooks.discard_popups);
}

// The rules place the block only now, in land(), so the cell has to be drawn after that call.
void Board::land_after_slide(data::Cell at, int block) {
  slider_->visible = false;
  effects_.end_shot();
  labels_[at.lane][at.row]->text = data::Dict_numbers().label(block);
  h_.game.land();
  draw_cell(at.lane, at.row);
  generateNextNumber();
  pause2();
}

void Board::fill_blanks() {
  // Taken before the delay, so the hold already covers the 0.1 wait.
  h_.holds.take(screen::LaneHold::Turn);
  h_.clock().after(0.1, h_.root, [this] {
    h_.game.fill_blanks();
    redraw();
    pause2();
  });
}

}  // namespace board
