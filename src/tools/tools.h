#pragma once

#include <nlohmann/json.hpp>

#include "screen/home.h"
#include "tools/hammer.h"
#include "tools/hint.h"
#include "tools/swap.h"
#include "tools/undo.h"

namespace tools {

// The three tools of the game screen, the hint they share and the tap
// dispatch of the 35 cell buttons.
class Tools {
 public:
  explicit Tools(screen::Home& home);

  // A tap on cell (lane, row): the hammer's target, then the swap's choice.
  void _on_cell_pressed(int lane, int row);

  nlohmann::json fields() const;

 private:
  // One thing at a time: no tool starts while a turn (or a tool's action)
  // is being resolved, nor while a tool's mode is on.
  bool busy() const;

  screen::Home& h_;
  Hint hint_;
  Hammer hammer_;
  Swap swap_;
  Undo undo_;
};

}  // namespace tools
