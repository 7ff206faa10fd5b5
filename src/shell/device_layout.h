#pragma once

#include <string_view>

#include "scene/node.h"

// Looks of the game on another device: the menu the settings open, the code
// keypad, and the offer of a game the server holds further along.
namespace shell::device_layout {

// The keys of the code keypad, btn_key_<character>: the code's alphabet.
inline constexpr std::string_view kKeys = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";

// The hidden panel Node_device, added to the screen.
scene::Node* build_menu(scene::Node& screen);
// The hidden keypad Node_codeEntry, added to the screen.
scene::Node* build_code_entry(scene::Node& screen);
// The hidden offer Node_gameAhead, added to the screen.
scene::Node* build_offer(scene::Node& screen);

}  // namespace shell::device_layout
