/*
 * Adds the daily's nodes to panels that already exist, at fixed design coordinates. Captions are
 * created empty and the tag and result buttons hidden, so the code that shows the screen finds
 * them by name, fills in their words and turns them on. The entry card, its button and its trophy
 * start visible.
 */
#include "shell/daily_layout.h"

#include <string>
#include <tuple>

#include "board/panel_layout.h"
#include "board/style.h"

namespace shell::daily_layout {

namespace {

constexpr scene::Color kInk{20, 22, 40, 255};
constexpr float kBoardSide = 56;

// A trophy that opens the daily board.
void add_board_button(scene::Node& parent, const std::string& name, scene::Vec2 at) {
  auto button = scene::make_button(name, at, {kBoardSide, kBoardSide});
  button->draw_box = true;
  button->tint = style::raised();
  // Half the side as radius makes the square button a circle.
  button->radius = kBoardSide / 2;
  button->add(
      scene::make_sprite(name + "_trophy", "trophy", {kBoardSide / 2, kBoardSide / 2}, {36, 36}));
  board::panel_layout::reach_fingertip(*parent.add(std::move(button)));
}

}  // namespace

void add_entry(scene::Node& start_panel) {
  // Off the middle column and between the board's rows, where no other
  // button of the screen has its centre.
  board::panel_layout::add_card(start_panel, "Node_daily_card", {296, 664, 264, 152});
  board::panel_layout::add_caption(start_panel, "lbl_dailyStatus", {304, 672, 184, 56}, "", 15,
                                   style::dim());
  // The trophy starts 8 right of the status caption, which ends at 304 + 184 = 488, and its bottom
  // at 668 + 56 = 724 stays 12 above the daily button.
  add_board_button(start_panel, "btn_dailyBoard", {496, 668});
  board::panel_layout::add_button(start_panel, "btn_daily", {312, 736, 232, 64}, "DAILY",
                                  style::gold(), kInk, 24);
}

scene::Node* add_tag(scene::Node& screen) {
  scene::Node* tag = board::panel_layout::add_caption(screen, "lbl_dailyTag", {188, 168, 200, 26},
                                                      "", 15, kInk, true);
  tag->draw_box = true;
  tag->tint = style::gold();
  tag->radius = 13;
  tag->visible = false;
  return tag;
}

void add_result(scene::Node& final_panel) {
  for (auto [name, caption, y] : {std::tuple{"btn_dailyShare", "SHARE RESULT", 770.0f},
                                  std::tuple{"btn_dailyBack", "BACK TO THE GAME", 850.0f}}) {
    scene::Node* button = board::panel_layout::add_button(
        final_panel, name, {138, y, 300, 64}, caption, style::raised(), style::white(), 22);
    button->visible = false;
  }
  // Level with the share button, both centred at 802 (774 + 28 and 770 + 32), and 12 clear of its
  // right edge at 438.
  add_board_button(final_panel, "btn_dailyResultBoard", {450, 774});
  final_panel.require("btn_dailyResultBoard")->visible = false;
}

}  // namespace shell::daily_layout
