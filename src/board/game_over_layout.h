#pragma once

#include "scene/node.h"

// Looks of the continue offer and the final panel.
namespace board::game_over_layout {

// Node_GameOver1, hidden, added to the screen.
scene::Node* build_offer(scene::Node& screen);
// Node_GameOver2, hidden, added to the screen.
scene::Node* build_final(scene::Node& screen);
// Marks the final panel's score as a new best, or shows it plain.
void show_new_best(scene::Node& final_panel, bool new_best);

}  // namespace board::game_over_layout
