#pragma once

#include "scene/node.h"

namespace shell::daily_layout {

// The daily's entry under the start panel's card, with the line that says
// how it stands and the trophy to its board; nothing the panel had moves.
void add_entry(scene::Node& start_panel);
// The "DAILY · DATE" tag over the top of the board's frame.
scene::Node* add_tag(scene::Node& screen);
// Under the final game-over card: the result to share, the day's board and
// the way back to the main game, hidden until a daily run shows them.
void add_result(scene::Node& final_panel);

}  // namespace shell::daily_layout
