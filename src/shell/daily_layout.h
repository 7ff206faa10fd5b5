#pragma once

#include "scene/node.h"

namespace shell::daily_layout {

// The daily's entry under the start panel's card, with the line that says
// how it stands; nothing the panel had moves.
void add_entry(scene::Node& start_panel);
// The "DAILY · DATE" tag over the top of the board's frame.
scene::Node* add_tag(scene::Node& screen);
// The way back to the main game under the final game-over card.
void add_back(scene::Node& final_panel);

}  // namespace shell::daily_layout
