/*
 * Builds the node trees of the settings menu and of the quit confirmation, both from one
 * pill-or-row button helper and the shared panel helpers. Each builder assembles its tree under a
 * panel, adds it to the screen and returns a pointer to the node now held there. Nothing here
 * reacts to taps: SettingsMenu looks the nodes up by name and attaches the handlers, so the name
 * strings are a contract between the two. show_sound() is the one part also run later, whenever
 * the switch changes.
 */
#include "shell/settings_layout.h"

#include <string>

#include "board/panel_layout.h"
#include "board/style.h"

namespace shell::settings_layout {

namespace {

using scene::Color;
using scene::Node;
using scene::Vec2;

// The card is centred on the 576 wide screen (58 + 460 + 58), and the rows are centred in the card
// with 40 on either side.
constexpr float kCardW = 460;
constexpr float kRowW = 380;
constexpr float kRowH = 72;
// The daily's row tops the menu: the card grows upward by it, so every row
// below it keeps its place on the screen.
constexpr float kDailyRow = kRowH + 20;
// With kDailyRow = 92 the card starts at 58 and is 812 high, so its foot stays at 870, the same as
// 150 + 720 without the extra row. Positions inside the card are counted from its top, which is
// why everything below the daily row adds kDailyRow.
constexpr float kCardY = 150 - kDailyRow;
constexpr float kCardH = 720 + kDailyRow;

Color ink() {
  return Color::hex("141833");
}

// Actions are pills, as every action of the game is; the menu's rows are
// rounded rows, as lists are.
Node* button(Node& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& words,
             Color fill, Color color, bool row = false) {
  // The caption is a child named after the button plus "_caption" and fills its whole box; code
  // that recolours or rewrites it finds it by that name. A pill's radius is half its height, so 84
  // high gives 42.
  auto b = scene::make_button(name, pos, size);
  b->draw_box = true;
  b->tint = fill;
  b->radius = row ? style::kRadius : size.y / 2;
  board::panel_layout::add_caption(*b, name + "_caption", {0, 0, size.x, size.y}, words,
                                   style::kBody + 2, color, true);
  // Ownership passes to the parent here, so only the returned pointer may be used afterwards.
  return parent.add(std::move(b));
}

void build_restart_dialog(Node& menu_card) {
  // It opens over the lower rows, so sound, contact and rate stay in reach.
  const float w = kCardW - 32;
  // In card coordinates the dialog spans 464 to 760. That hides the restart row (472), the device
  // row (564) and the back button (676), while the rate row above ends at 452. Moving any row
  // means checking this span again.
  auto dialog = scene::make_group("Node_restartDialog", {16, kDailyRow + 372}, {w, 296});
  dialog->modal = true;
  dialog->visible = false;
  dialog->z = 2;
  Node& d = *menu_card.add(std::move(dialog));
  // A second shade over the menu sets the dialog apart; it takes no taps,
  // so the rows above it still close the dialog.
  auto veil = scene::make_group("Node_restartVeil", {-16, -kDailyRow - 372}, {kCardW, kCardH});
  // Its offset undoes the dialog's own position, 16 across and 464 down, so the shade lands
  // exactly on the menu card and needs the same size and corner radius as the card.
  veil->draw_box = true;
  veil->radius = style::kRadiusLarge;
  veil->tint = style::veil();
  d.add(std::move(veil));
  board::panel_layout::add_card(d, "Node_restartDialog_card", {0, 0, w, 296}, style::accent());
  board::panel_layout::add_title(d, "Label_restartTitle", {0, 22, w, 40}, "Start a new game?", 30);
  board::panel_layout::add_caption(
      d, "Label_restartText", {0, 70, w, 70},
      "Your board and score are cleared.\nBest score and diamonds stay.", 20, style::dim(), false);
  // Two equal buttons share the width with gaps of 24: w is 428, each button is (428 - 72) / 2 =
  // 178, and the second starts at 48 + 178 = 226.
  button(d, "btn_restart_no", {24, 176}, {(w - 72) / 2, 84}, "Cancel", style::raised(),
         style::white());
  button(d, "btn_restart_yes", {48 + (w - 72) / 2, 176}, {(w - 72) / 2, 84}, "Restart",
         style::accent(), style::white());
}

}  // namespace

// Rows are laid from the top down at a pitch of 92 (72 high, 20 apart): daily at 104, sound at
// 196, then the four listed rows from 288. The restart dialog is added last, over finished rows,
// and the panel joins the screen only when its tree is complete.
Node* build_settings(Node& screen) {
  auto panel = board::panel_layout::make_panel("Node_settings", style::kZPanel);
  Node& c =
      *board::panel_layout::add_card(*panel, "Node_settings_card", {58, kCardY, kCardW, kCardH});
  const float x = (kCardW - kRowW) / 2;
  board::panel_layout::add_title(c, "Label_settings", {0, 24, kCardW, 52}, "SETTINGS",
                                 style::kTitle);
  button(c, "btn_dailySettings", {x, 104}, {kRowW, kRowH}, "", style::raised(), style::gold(),
         true);

  auto row = scene::make_group("Node_soundRow", {x, kDailyRow + 104}, {kRowW, kRowH});
  row->draw_box = true;
  row->tint = style::slot();
  row->radius = style::kRadius;
  Node& r = *c.add(std::move(row));
  auto caption = scene::make_label("Label_sound", {22, 0}, {200, kRowH}, "Sound", style::kBody + 2);
  caption->bold = true;
  caption->halign = scene::HAlign::Left;
  r.add(std::move(caption));
  // The switch is 48 high in a row of 72, hence the 12 above it, and it ends 16 short of the row's
  // right edge.
  auto sw = scene::make_button("btn_sound", {kRowW - 136, 12}, {120, 48});
  sw->toggle = true;
  sw->draw_box = true;
  sw->radius = 24;
  board::panel_layout::reach_fingertip(*sw);
  sw->add(scene::make_label("Label_soundState", {0, 0}, {120, 48}, "", 18));
  auto knob = scene::make_group("Node_soundKnob", {0, 4}, {40, 40});
  knob->draw_box = true;
  knob->radius = 20;
  knob->tint = style::white();
  sw->add(std::move(knob));
  // The label and the knob must already be children of the switch, because show_sound() finds them
  // by name and sets the text, place and colours left open above.
  show_sound(*r.add(std::move(sw)));

  const char* rows[][2] = {{"btn_contact", "Contact support"},
                           {"btn_rate", "Rate the game"},
                           {"btn_restart1", "Restart the game"},
                           {"btn_device", "Your game on another device"}};
  // The tops come out as 288, 380, 472 and 564; the back button at 676 and the version line at 770
  // are placed by hand, so a fifth row would need them moved.
  float y = kDailyRow + 196;
  for (const auto& [name, words] : rows) {
    button(c, name, {x, y}, {kRowW, kRowH}, words, style::raised(), style::white(), true);
    y += kRowH + 20;
  }
  // Restarting clears the board, so its caption is set apart by colour; the lookup relies on the
  // name given by button().
  c.find("btn_restart1_caption")->text_color = Color::hex("ff8fb8");
  button(c, "btn_settings_back", {x, kDailyRow + 584}, {kRowW, kRowH + 8}, "Back to the game",
         style::good(), ink());
  board::panel_layout::add_caption(c, "lbl_version", {0, kDailyRow + 678, kCardW, 30}, "",
                                   style::kCaption + 1, style::dim(), false);
  build_restart_dialog(c);
  return screen.add(std::move(panel));
}

Node* build_quit(Node& screen) {
  auto panel = board::panel_layout::make_panel("Node_backButton", style::kZQuit);
  Node& c = *board::panel_layout::add_card(*panel, "Node_quit_card", {48, 352, 480, 300});
  board::panel_layout::add_title(c, "Label_quitTitle", {0, 30, 480, 44}, "Leave the game?");
  board::panel_layout::add_caption(c, "Label_quitText", {0, 82, 480, 56},
                                   "Your game is saved after every turn.", 20, style::dim(), false);
  // Margins of 28 and a gap of 16 fill the card: 28 + 232 + 16 + 176 + 28 = 480.
  button(c, "btn_quit_no", {28, 180}, {232, 84}, "Keep playing", style::good(), ink());
  button(c, "btn_quit_yes", {276, 180}, {176, 84}, "Quit", style::raised(), style::white());
  return screen.add(std::move(panel));
}

// Derives the whole look from btn_sound.pressed and changes no setting, so the caller must set
// pressed first. The knob (40 wide) sits 4 from the left edge when off and at 76, again 4 from the
// right edge of 120, when on; the 80 wide text takes the other side.
void show_sound(Node& btn_sound) {
  const bool off = btn_sound.pressed;
  btn_sound.tint = off ? style::raised() : style::good();
  Node* state = btn_sound.find("Label_soundState");
  state->text = off ? "OFF" : "ON";
  state->bold = true;
  state->text_color = off ? style::dim() : ink();
  state->pos = {off ? 40.0f : 0.0f, 0};
  state->size = {80, 48};
  btn_sound.find("Node_soundKnob")->pos = {off ? 4.0f : 76.0f, 4};
}

}  // namespace shell::settings_layout
