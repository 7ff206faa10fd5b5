/*
 * Builds the leaderboard panel and the notice card as node trees and moves each into the screen,
 * which owns it from then on; the returned pointers are borrowed. Positions inside a card count
 * from that card's corner.
 */
#include "shell/leaderboard_layout.h"

#include "board/panel_layout.h"
#include "board/style.h"

namespace shell::leaderboard_layout {

scene::Node* build(scene::Node& screen) {
  namespace panels = board::panel_layout;
  auto panel = panels::make_panel("Node_leaderboard", style::kZPanel);
  scene::Node& card = *panels::add_card(*panel, "Node_leaderboard_card", {68, 312, 440, 380});
  // Sprites are placed by their centre, boxes by their top left corner: 220 is the middle of the
  // 440 wide card.
  card.add(scene::make_sprite("Sprite_leaderboard", "trophy", {220, 86}, {88, 88}));
  panels::add_title(card, "Label_leaderboard", {0, 142, 440, 48}, "LEADERBOARD");
  panels::add_caption(card, "Label_leaderboardNote", {0, 192, 440, 56},
                      "Rankings open from the trophy button.", style::kBody - 2, style::dim());
  // Centred as well: (440 - 220) / 2 = 110.
  auto back = scene::make_button("btn_leaderboard_back", {110, 276}, {220, 76});
  back->draw_box = true;
  back->tint = style::good();
  back->radius = style::kRadius;
  panels::add_caption(*back, "btn_leaderboard_back_caption", {0, 0, 220, 76}, "Back",
                      style::kBody + 2, scene::Color::hex("141833"), true);
  card.add(std::move(back));
  return screen.add(std::move(panel));
}

scene::Node* build_unreachable(scene::Node& screen) {
  auto card = scene::make_group("", {78, 176}, {420, 64});
  card->draw_box = true;
  card->tint = style::panel();
  // Half the height of 64, which makes the ends round.
  card->radius = 32;
  card->border_width = style::kRim;
  card->border_color = style::rim();
  card->visible = false;
  card->z = style::kZNotice;
  board::panel_layout::add_caption(*card, "", {0, 0, 420, 64}, "The leaderboard can't be reached",
                                   style::kBody, style::white(), true);
  return screen.add(std::move(card));
}

}  // namespace shell::leaderboard_layout
