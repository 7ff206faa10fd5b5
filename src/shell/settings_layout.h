#pragma once

#include "scene/node.h"

// Looks of the settings menu with its restart confirmation, and of the quit confirmation.
namespace shell::settings_layout {

// The hidden panel Node_settings (Node_restartDialog inside), added to the screen.
scene::Node* build_settings(scene::Node& screen);
// The hidden quit confirmation Node_backButton, added to the screen.
scene::Node* build_quit(scene::Node& screen);
// The sound switch shows its state: pressed means sound off.
void show_sound(scene::Node& btn_sound);

}  // namespace shell::settings_layout
