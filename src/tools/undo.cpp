#include "tools/undo.h"

#include "board/board.h"
#include "rewards/wallet.h"
#include "tools/tools_layout.h"

namespace tools {

Undo::Undo(screen::Home& home, Hint& hint)
    : h_(home),
      hint_(hint),
      btn_undo(home.node("btn_undo")),
      Node_undo(tools_layout::build_undo(*home.root)),
      Sprite_next(home.node("Sprite_next")) {}

void Undo::_on_btn_undo_pressed() {
  h_.play("click");
  // A tool, a continue or a restart may have changed the cell since the
  // turn end enabled the button: there is no shot left to take back.
  if (!h_.game.turn().undo_cell_holds_shot()) {
    btn_undo->enabled = false;
    return;
  }
  if (!h_.game.affords(rules::Tool::Undo)) {
    hint_.show();
    return;
  }
  if (h_.game.may_undo()) {
    btn_undo->enabled = false;
    return;
  }
  // Until the preview has grown back, a shot would use the same cell and
  // next block: the undo holds the lanes the way a turn does.
  running_ = true;
  h_.holds.take(screen::LaneHold::Undo);

  const data::Cell at = h_.game.turn().undo_cell();
  scene::Node* cell = h_.board->cell(at.lane, at.row);
  h_.clock().tween(
      0.8, Node_undo,
      [this, cell](float t) {
        const float scale = 1 - 0.99f * t;
        Sprite_next->scale = scale;
        cell->scale = scale;
      },
      [this] { take_back(); });
  h_.play("swap_zoomout");
  btn_undo->enabled = false;
}

void Undo::take_back() {
  const data::Cell at = h_.game.turn().undo_cell();
  scene::Node* cell = h_.board->cell(at.lane, at.row);
  cell->tint = cell->tint.with_alpha(0);
  h_.game.undo();
  h_.board->draw_cell(at.lane, at.row);
  cell->scale = 1;

  Sprite_next->scale = 0.01f;
  h_.board->show_preview(h_.game.next());
  h_.clock().tween(
      0.2, Node_undo, [this](float t) { Sprite_next->scale = 0.01f + 0.99f * t; },
      [this] { done(); });
  h_.play("swap_zoomin");
  h_.wallet->reduce_myDiamonds(h_.game.price(rules::Tool::Undo));
}

void Undo::done() {
  running_ = false;
  h_.holds.release(screen::LaneHold::Undo);
}

nlohmann::json Undo::fields() const {
  return {{"undo_running", running_}};
}

}  // namespace tools
