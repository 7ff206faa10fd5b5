#include "tools/undo.h"

#include <cmath>
#include <numbers>

#include "board/board.h"
#include "board/merge_effects_layout.h"
#include "board/style.h"
#include "rewards/wallet.h"
#include "tools/tools_layout.h"

namespace tools {

namespace {

// How much the block grows as it lifts off, and gives as it lands.
constexpr float kLift = 0.12f;
constexpr float kGive = 0.06f;

// The clock eases every tween in; the travel wants the plain fraction.
float linear(float eased) {
  return std::sqrt(eased);
}

scene::Vec2 centre_of(const scene::Rect& r) {
  return {r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace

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
  travel(*cell, data::block_at(h_.g.LanesArray, at.lane, at.row));
  h_.clock().tween(
      0.8, Node_undo,
      [this, cell](float t) {
        const float scale = 1 - 0.99f * t;
        Sprite_next->scale = scale;
        cell->scale = scale;
        carry(linear(t));
      },
      [this] { take_back(); });
  h_.play("swap_zoomout");
  btn_undo->enabled = false;
}

void Undo::take_back() {
  const data::Cell at = h_.game.turn().undo_cell();
  scene::Node* cell = h_.board->cell(at.lane, at.row);
  cell->tint = cell->tint.with_alpha(0);
  cell->stood_in = false;
  h_.game.undo();
  h_.board->draw_cell(at.lane, at.row);
  cell->scale = 1;

  // The travelling block has arrived: it stands in for the preview's growth.
  Sprite_next->scale = 0.01f;
  Sprite_next->stood_in = true;
  h_.board->show_preview(h_.game.next());
  h_.clock().tween(
      0.2, Node_undo,
      [this](float t) {
        Sprite_next->scale = 0.01f + 0.99f * t;
        land(linear(t));
      },
      [this] { done(); });
  h_.play("swap_zoomin");
  h_.wallet->reduce_myDiamonds(h_.game.price(rules::Tool::Undo));
}

void Undo::travel(scene::Node& cell, int id) {
  const scene::Rect origin = Node_undo->world_rect();
  const scene::Vec2 at{origin.x, origin.y};
  from_ = centre_of(cell.world_rect()) - at;
  // The preview's middle, which its scale does not move.
  const scene::Rect next = Sprite_next->world_rect();
  to_ = centre_of(next) - at;
  const scene::Vec2 half{style::kCell / 2, style::kCell / 2};
  face_ = Node_undo->add(board::merge_effects_layout::make_face(id, from_ - half));
  cell.stood_in = true;
}

void Undo::carry(float u) {
  // Lifted off the board, it eases out of its cell and settles into the slot.
  const float s = u * u * (3 - 2 * u);
  const auto lift = static_cast<float>(std::sin(std::numbers::pi * s));
  const scene::Vec2 half{style::kCell / 2, style::kCell / 2};
  face_->pos = from_ + (to_ - from_) * s - half;
  face_->scale = 1 + kLift * lift;
}

void Undo::land(float u) {
  // A small give as it lands, back to the preview's size.
  face_->scale = 1 + kGive * static_cast<float>(std::sin(std::numbers::pi * u));
}

void Undo::done() {
  h_.scene.discard(face_);
  face_ = nullptr;
  Sprite_next->stood_in = false;
  running_ = false;
  h_.holds.release(screen::LaneHold::Undo);
}

nlohmann::json Undo::fields() const {
  return {{"undo_running", running_}};
}

}  // namespace tools
