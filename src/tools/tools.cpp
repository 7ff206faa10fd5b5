/*
 * Connects the tool buttons, the undo hook and the cells to the tools. A tool button acts only
 * while no hold is taken; a cell tap is routed by the mode in h_.f.tool.
 */
#include "tools/tools.h"

#include "board/board.h"

namespace tools {

// hint_ is declared before the tools because they keep references to it. The board's cells must
// already exist, as their handlers are set here.
Tools::Tools(screen::Home& home)
    : h_(home), hint_(home), hammer_(home, hint_), swap_(home, hint_), undo_(home, hint_) {
  h_.node("btn_hammer")->on_pressed = [this] {
    if (!busy()) hammer_._on_btn_hammer_pressed();
  };
  h_.node("btn_swap")->on_pressed = [this] {
    if (!busy()) swap_._on_btn_swap_pressed();
  };
  h_.node("btn_undo")->on_pressed = [this] {
    if (!busy()) undo_._on_btn_undo_pressed();
  };
  h_.hooks.set_undo_enabled = [this](bool on) { undo_.set_enabled(on); };
  for (int lane = 1; lane <= 5; ++lane)
    for (int row = 1; row <= 7; ++row)
      h_.board->cell(lane, row)->on_pressed = [this, lane, row] { _on_cell_pressed(lane, row); };
}

bool Tools::busy() const {
  // A tool run beside another flow would change the board under it.
  return h_.holds.any();
}

void Tools::_on_cell_pressed(int lane, int row) {
  scene::Node* button = h_.board->cell(lane, row);
  if (h_.f.tool == screen::ToolMode::Hammer) hammer_.select(button, lane, row);
  // A block value of 0 marks an empty cell, which the swap never receives.
  if (h_.f.tool == screen::ToolMode::Swap && data::block_at(h_.g.LanesArray, lane, row) != 0)
    swap_.select(button, lane, row);
}

// update overwrites equal keys, so field names must differ between the tools.
nlohmann::json Tools::fields() const {
  nlohmann::json j = hint_.fields();
  j.update(hammer_.fields());
  j.update(swap_.fields());
  j.update(undo_.fields());
  return j;
}

}  // namespace tools
