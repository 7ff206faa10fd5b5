/*
 * Builds three panels, the transfer menu, the code keypad and the offer of a newer game, each as a
 * card of captions and buttons at fixed places. Nothing here reacts to a press: DeviceMenu finds
 * the nodes by name and hangs its handlers on them, so a name changed here must change there too.
 * Each builder fills its card first, then moves the panel into the screen and returns the pointer
 * that add() gives.
 */
#include "shell/device_layout.h"

#include <string>

#include "board/panel_layout.h"
#include "board/style.h"

namespace shell::device_layout {

namespace {

using board::panel_layout::add_button;
using board::panel_layout::add_caption;
using scene::Node;

// Over the settings menu, which stays open beneath.
constexpr int kZ = style::kZPanel + 1;
constexpr float kCardW = 500;
constexpr float kRowW = 420;
constexpr float kRowH = 72;
constexpr float kKey = 72;
constexpr float kKeyGap = 4;
constexpr int kKeysPerRow = 6;

}  // namespace

Node* build_menu(Node& screen) {
  auto panel = board::panel_layout::make_panel("Node_device", kZ);
  Node& c = *board::panel_layout::add_card(*panel, "Node_device_card", {38, 130, kCardW, 760});
  const float x = (kCardW - kRowW) / 2;
  board::panel_layout::add_title(c, "Label_device", {0, 24, kCardW, 52}, "ANOTHER DEVICE",
                                 style::kTitle);
  const char* rows[][2] = {{"btn_move_out", "Move to another device"},
                           {"btn_code_in", "I have a code"},
                           {"btn_export", "Save to a file"},
                           {"btn_import", "Load from a file"}};
  // Each row moves y on by 72 + 16 = 88, so the four rows run from 100 to 452, where the code
  // caption starts. Another row would push both captions down, while the Back button stays at 660.
  float y = 100;
  for (const auto& [name, words] : rows) {
    add_button(c, name, {x, y, kRowW, kRowH}, words, style::raised(), style::white(),
               style::kBody + 2);
    y += kRowH + 16;
  }
  add_caption(c, "lbl_transfer_code", {0, y, kCardW, 64}, "", 48, style::good(), true);
  add_caption(c, "lbl_device_message", {20, y + 64, kCardW - 40, 150}, "", 20, style::dim(), false);
  add_button(c, "btn_device_back", {x, 660, kRowW, kRowH}, "Back", style::good(),
             scene::Color::hex("141833"), style::kBody + 2);
  return screen.add(std::move(panel));
}

Node* build_code_entry(Node& screen) {
  // One step above the menu, which stays open beneath; the offer takes the next step and so covers
  // both.
  auto panel = board::panel_layout::make_panel("Node_codeEntry", kZ + 1);
  Node& c = *board::panel_layout::add_card(*panel, "Node_codeEntry_card", {38, 110, kCardW, 800});
  board::panel_layout::add_title(c, "Label_codeEntry", {0, 20, kCardW, 48}, "Type the code", 34);
  add_caption(c, "lbl_code_typed", {0, 76, kCardW, 64}, "", 44, style::white(), true);
  // Six keys of 72 and five gaps of 4 make 452, which leaves 24 on either side of the card's 500.
  const float left = (kCardW - (kKeysPerRow * kKey + (kKeysPerRow - 1) * kKeyGap)) / 2;
  const float top = 150;
  // The loop goes one past the alphabet's 31 characters to add the erase key: i = 31 falls in
  // column 1 of row 5, right after the last letter.
  for (std::size_t i = 0; i <= kKeys.size(); ++i) {
    const float kx = left + static_cast<float>(i % kKeysPerRow) * (kKey + kKeyGap);
    const float ky = top + static_cast<float>(i / kKeysPerRow) * (kKey + kKeyGap);
    const bool erase = i == kKeys.size();
    const std::string name = erase ? "btn_key_erase" : std::string("btn_key_") + kKeys[i];
    add_button(c, name, {kx, ky, kKey, kKey}, erase ? "<" : std::string(1, kKeys[i]),
               style::raised(), style::white(), 28);
  }
  // The 32 keys take six rows, so this is 150 + 6 * 76 + 16 = 622. An alphabet of more than 35
  // characters would need a seventh row.
  const float below = top + 6 * (kKey + kKeyGap) + 16;
  add_button(c, "btn_code_cancel", {40, below, 200, kRowH}, "Cancel", style::raised(),
             style::white(), style::kBody + 2);
  add_button(c, "btn_code_ok", {260, below, 200, kRowH}, "Take it", style::good(),
             scene::Color::hex("141833"), style::kBody + 2);
  return screen.add(std::move(panel));
}

Node* build_offer(Node& screen) {
  auto panel = board::panel_layout::make_panel("Node_gameAhead", kZ + 2);
  Node& c = *board::panel_layout::add_card(*panel, "Node_gameAhead_card", {48, 300, 480, 380},
                                           style::accent());
  board::panel_layout::add_title(c, "Label_gameAheadTitle", {0, 26, 480, 44},
                                 "A newer game is online", 32);
  add_caption(c, "lbl_game_ahead", {20, 84, 440, 130}, "", 20, style::dim(), false);
  add_button(c, "btn_ahead_keep", {24, 270, 208, 84}, "Keep this one", style::raised(),
             style::white(), style::kBody);
  add_button(c, "btn_ahead_load", {248, 270, 208, 84}, "Load it", style::good(),
             scene::Color::hex("141833"), style::kBody);
  return screen.add(std::move(panel));
}

}  // namespace shell::device_layout
