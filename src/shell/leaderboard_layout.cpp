#include "shell/leaderboard_layout.h"

#include "board/panel_layout.h"
#include "board/style.h"

namespace shell::leaderboard_layout {

scene::Node* build(scene::Node& screen) {
  namespace panels = board::panel_layout;
  auto panel = panels::make_panel("Node_leaderboard", style::kZPanel);
  scene::Node& card = *panels::add_card(*panel, "Node_leaderboard_card", {68, 312, 440, 380});
  card.add(scene::make_sprite("Sprite_leaderboard", "trophy", {220, 86}, {88, 88}));
  panels::add_title(card, "Label_leaderboard", {0, 142, 440, 48}, "LEADERBOARD");
  panels::add_caption(card, "Label_leaderboardNote", {0, 192, 440, 56},
                      "Rankings open from the trophy button.", style::kBody - 2, style::dim());
  auto back = scene::make_button("btn_leaderboard_back", {110, 276}, {220, 76});
  back->draw_box = true;
  back->tint = style::good();
  back->radius = style::kRadius;
  panels::add_caption(*back, "btn_leaderboard_back_caption", {0, 0, 220, 76}, "Back",
                      style::kBody + 2, scene::Color::hex("141833"), true);
  card.add(std::move(back));
  return screen.add(std::move(panel));
}

}  // namespace shell::leaderboard_layout
