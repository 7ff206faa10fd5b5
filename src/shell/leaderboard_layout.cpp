#include "shell/leaderboard_layout.h"

#include "board/style.h"

namespace shell::leaderboard_layout {

scene::Node* build(scene::Node& screen) {
  auto panel = scene::make_group("Node_leaderboard", {0, 0}, {576, 1024});
  panel->modal = true;
  panel->pins = scene::Pins::panel();
  panel->visible = false;
  panel->z = style::kZPanel;
  // The shade is a box of its own: as the panel's tint its alpha would thin the card too.
  auto dim = scene::make_group("Node_leaderboard_shade", {0, 0}, {576, 1024});
  dim->pins = scene::Pins::whole_screen();
  dim->draw_box = true;
  dim->tint = style::shade();
  panel->add(std::move(dim));
  auto card = scene::make_group("Node_leaderboard_card", {68, 312}, {440, 380});
  card->draw_box = true;
  card->tint = style::panel();
  card->radius = style::kRadiusLarge;
  card->add(scene::make_sprite("Sprite_leaderboard", "trophy", {220, 86}, {88, 88}));
  auto title =
      scene::make_label("Label_leaderboard", {0, 142}, {440, 48}, "LEADERBOARD", style::kTitle - 6);
  title->bold = true;
  title->text_color = style::gold();
  card->add(std::move(title));
  auto note = scene::make_label("Label_leaderboardNote", {0, 192}, {440, 56},
                                "Rankings open from the trophy button.", style::kBody - 2);
  note->text_color = style::dim();
  card->add(std::move(note));
  auto back = scene::make_button("btn_leaderboard_back", {110, 276}, {220, 76});
  back->draw_box = true;
  back->tint = style::good();
  back->radius = style::kRadius;
  auto caption = scene::make_label("btn_leaderboard_back_caption", {0, 0}, {220, 76}, "Back",
                                   style::kBody + 2);
  caption->bold = true;
  caption->text_color = scene::Color::hex("141833");
  back->add(std::move(caption));
  card->add(std::move(back));
  panel->add(std::move(card));
  return screen.add(std::move(panel));
}

}  // namespace shell::leaderboard_layout
