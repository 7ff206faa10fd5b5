#pragma once

#include "scene/node.h"

// Looks of the game's own leaderboard panel.
namespace shell::leaderboard_layout {

// The hidden panel Node_leaderboard with btn_leaderboard_back, added to the screen.
scene::Node* build(scene::Node& screen);
// A short card under the top bar saying the leaderboard cannot be reached,
// hidden at rest; it takes no taps.
scene::Node* build_unreachable(scene::Node& screen);

}  // namespace shell::leaderboard_layout
