/*
 * Collects two cells and trades their blocks in timed steps. The second accepted tap in select
 * starts Timer_swap; shrink, exchange and grown follow one another through tween callbacks, and
 * Timer_swap2 leads to examine, 2.7 s after that tap. The button pointers are needed until grown
 * has finished with them, whereas paid_ has to last until examine.
 */
#include "tools/swap.h"

#include <utility>

#include "board/board.h"
#include "rewards/wallet.h"
#include "scene/tween.h"
#include "tools/tools_layout.h"

namespace tools {

namespace {

constexpr scene::Vec2 kCellCentre{43, 43};

}  // namespace

// The button and the timers call back through this, so the object must not move while they are in
// use.
Swap::Swap(screen::Home& home, Hint& hint)
    : h_(home),
      hint_(hint),
      Node_swap(tools_layout::build_swap(*home.frame)),
      Sprite_swap_1st(Node_swap->require("Sprite_swap_1st")),
      Sprite_swap_2nd(Node_swap->require("Sprite_swap_2nd")),
      btn_swap_back(Node_swap->require("btn_swap_back")),
      Timer_swap(home.clock(), home.root, "Timer_swap", 1.0, [this] { shrink(); }),
      Timer_swap2(home.clock(), home.root, "Timer_swap2", 0.5, [this] { examine(); }) {
  Anim_swap1 = std::make_unique<scene::Anim>(h_.clock(), h_.root, "Anim_swap1", 0.35);
  Anim_swap2 = std::make_unique<scene::Anim>(h_.clock(), h_.root, "Anim_swap2", 1.6, true);
  Anim_swap_border1 =
      std::make_unique<scene::Anim>(h_.clock(), h_.root, "Anim_swap_border1", 0.8, true);
  Anim_swap_border2 =
      std::make_unique<scene::Anim>(h_.clock(), h_.root, "Anim_swap_border2", 0.8, true);
  tools_layout::build_swap_anims(*Node_swap, *Anim_swap1, *Anim_swap2, *Anim_swap_border1,
                                 *Anim_swap_border2);
  btn_swap_back->on_pressed = [this] { _on_btn_swap_back_pressed(); };
}

std::int64_t Swap::price() const {
  return h_.game.price(rules::Tool::Swap);
}

void Swap::_on_btn_swap_pressed() {
  h_.play("HammerSwap");
  if (!h_.game.affords(rules::Tool::Swap)) {
    hint_.show();
    return;
  }
  h_.holds.take(screen::LaneHold::ToolMode);
  h_.board->lanes_invisible();
  h_.f.tool = screen::ToolMode::Swap;
  swap_button1 = nullptr;
  swap_button2 = nullptr;
  // select hides this button when an exchange begins, so each opening has to show it again.
  btn_swap_back->visible = true;
  Node_swap->visible = true;
  Anim_swap1->play();
  Anim_swap2->play();
}

// Can be reached only before the second pick, as select then hides the button; no Turn hold exists
// yet.
void Swap::_on_btn_swap_back_pressed() {
  h_.play("click");
  h_.board->lanes_visible();
  end_mode();
}

// What leaving the mode and the end of the exchange share.
void Swap::end_mode() {
  h_.f.tool = screen::ToolMode::None;
  h_.holds.release(screen::LaneHold::ToolMode);
  swap_button1 = nullptr;
  swap_button2 = nullptr;
  Node_swap->visible = false;
  // The markers are hidden and parked as well, so the next use starts without a stale frame on the
  // board.
  for (scene::Node* marker : {Sprite_swap_1st, Sprite_swap_2nd}) {
    marker->visible = false;
    marker->pos = tools_layout::kMarkerPark;
  }
  Anim_swap1->stop();
  Anim_swap2->stop();
  Anim_swap_border1->stop();
  Anim_swap_border2->stop();
}

void Swap::mark(scene::Node* marker, scene::Anim& anim, int lane, int row) {
  marker->pos = board::Board::cell_pos(lane, row) + kCellCentre;
  marker->visible = true;
  anim.play();
}

// One tap may take one branch. swapFlag is set on entry and cleared by the branch that acts;
// without it a first pick would also meet the last condition, swap_button1 == button, and be
// dropped at once. When both buttons are set no branch matches, so taps during the exchange do
// nothing although the mode is still Swap.
void Swap::select(scene::Node* button, int lane, int row) {
  swapFlag = 1;
  // may_swap tests true for a refusal. A refused second cell matches no other branch either, so
  // the first pick stays and the player can try another cell.
  if (swapFlag == 1 && swap_button1 != nullptr && swap_button1 != button &&
      swap_button2 == nullptr && !h_.game.may_swap({swap_lane1, swap_row1}, {lane, row})) {
    swap_button2 = button;
    swap_lane2 = lane;
    swap_row2 = row;
    mark(Sprite_swap_2nd, *Anim_swap_border2, lane, row);
    Timer_swap.start();
    // The exchange is a turn from here on: no way back, no lanes, no undo
    // until its cycle's turn end.
    btn_swap_back->visible = false;
    h_.holds.take(screen::LaneHold::Turn);
    // As Turn is already held, Tools::busy() stays true across the change.
    h_.holds.release(screen::LaneHold::ToolMode);
    screen::Home::call(h_.hooks.set_undo_enabled, false);
    swapFlag = 0;
  }
  if (swapFlag == 1 && swap_button1 == nullptr && swap_button2 == nullptr) {
    swap_button1 = button;
    swap_lane1 = lane;
    swap_row1 = row;
    mark(Sprite_swap_1st, *Anim_swap_border1, lane, row);
    swapFlag = 0;
  }
  // A second tap on the same cell takes the pick back.
  if (swapFlag == 1 && swap_button1 == button && swap_button2 == nullptr) {
    swap_button1 = nullptr;
    swap_lane1 = 0;
    swap_row1 = 0;
    Sprite_swap_1st->visible = false;
    Sprite_swap_1st->pos = tools_layout::kMarkerPark;
    swapFlag = 0;
  }
}

void Swap::shrink() {
  scene::Clock& clock = h_.clock();
  // The effects' faces carry the two blocks across; the shrinking views
  // would show each one twice.
  swap_button1->stood_in = true;
  swap_button2->stood_in = true;
  scene::tween_scale(clock, swap_button1, 1, 0.01f, 1.0);
  // Both views shrink for 1.0 s but only one tween has the callback; with two, exchange would run
  // twice and trade the blocks back.
  scene::tween_scale(clock, swap_button2, 1, 0.01f, 1.0, [this] { exchange(); });
  const data::Cell a{swap_lane1, swap_row1};
  const data::Cell b{swap_lane2, swap_row2};
  // The blocks are read before exchange alters LanesArray, so each face shows what its cell held.
  // The 1.0 and 0.2 match the shrinking here and the growing in exchange.
  h_.board->effects().exchange(a, data::block_at(h_.g.LanesArray, a), b,
                               data::block_at(h_.g.LanesArray, b), 1.0, 0.2);
  h_.play("swap_zoomout");
}

void Swap::exchange() {
  const std::int64_t before = h_.g.myDiamonds;
  h_.game.swap({swap_lane1, swap_row1}, {swap_lane2, swap_row2});
  // Kept as a difference, so it is 0 if the swap took no diamonds.
  paid_ = before - h_.g.myDiamonds;
  h_.board->draw_cell(swap_lane1, swap_row1);
  h_.board->draw_cell(swap_lane2, swap_row2);
  scene::Clock& clock = h_.clock();
  scene::tween_scale(clock, swap_button1, 0.01f, 1, 0.2);
  scene::tween_scale(clock, swap_button2, 0.01f, 1, 0.2, [this] { grown(); });
  h_.play("swap_zoomin");
}

void Swap::grown() {
  // The faces have settled over the grown views and are gone.
  swap_button1->stood_in = false;
  swap_button2->stood_in = false;
  // Shown, but off until the merge cycle that follows reaches its turn end.
  h_.board->lanes_visible();
  // Has to follow the stood_in lines, because end_mode nulls the two pointers they use.
  end_mode();
  Timer_swap2.start();
}

// Runs 0.5 s after the mode has ended. paid_ is emptied as it is read, so the amount is handed
// over once.
void Swap::examine() {
  h_.wallet->reduce_myDiamonds(std::exchange(paid_, 0));
  h_.board->checkAdjacents();
}

// The button pointers are null outside a selection, hence the test before name(). Lanes and rows
// keep their last values after end_mode, so they mean a pick only while the buttons are set.
nlohmann::json Swap::fields() const {
  auto name = [](const scene::Node* n) { return n != nullptr ? n->name() : std::string(); };
  return {{"swap_button1", name(swap_button1)},
          {"swap_button2", name(swap_button2)},
          {"swap_lane1", swap_lane1},
          {"swap_row1", swap_row1},
          {"swap_lane2", swap_lane2},
          {"swap_row2", swap_row2},
          {"swapFlag", swapFlag},
          {"Timer_swap", Timer_swap.running()},
          {"Timer_swap2", Timer_swap2.running()}};
}

}  // namespace tools
