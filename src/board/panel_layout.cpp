#include "board/panel_layout.h"

#include <algorithm>

#include "board/style.h"

namespace board::panel_layout {

std::unique_ptr<scene::Node> make_panel(const std::string& name, int z) {
  auto panel = scene::make_group(name, {0, 0}, {576, 1024});
  panel->modal = true;
  panel->pins = scene::Pins::panel();
  panel->visible = false;
  panel->z = z;
  auto shade = scene::make_group(name + "_shade", {0, 0}, {576, 1024});
  shade->pins = scene::Pins::whole_screen();
  shade->draw_box = true;
  shade->tint = style::shade();
  panel->add(std::move(shade));
  return panel;
}

scene::Node* add_card(scene::Node& parent, const std::string& name, scene::Rect box) {
  auto card = scene::make_group(name, {box.x, box.y}, {box.w, box.h});
  card->draw_box = true;
  card->tint = style::panel();
  card->radius = style::kRadiusLarge;
  card->border_width = 3;
  card->border_color = style::gold().with_alpha(0.6f);
  return parent.add(std::move(card));
}

scene::Node* add_caption(scene::Node& parent, const std::string& name, scene::Rect box,
                         const std::string& text, float font, scene::Color color, bool bold) {
  auto label = scene::make_label(name, {box.x, box.y}, {box.w, box.h}, text, font);
  label->text_color = color;
  label->bold = bold;
  return parent.add(std::move(label));
}

void reach_fingertip(scene::Node& button) {
  const float dx = std::max(0.0f, style::kFinger - button.size.x) / 2;
  const float dy = std::max(0.0f, style::kFinger - button.size.y) / 2;
  button.hit_margin = {dx, dy, dx, dy};
}

scene::Node* add_button(scene::Node& parent, const std::string& name, scene::Rect box,
                        const std::string& caption, scene::Color fill, scene::Color ink,
                        float font) {
  auto button = scene::make_button(name, {box.x, box.y}, {box.w, box.h});
  button->draw_box = true;
  button->tint = fill;
  button->radius = box.h / 2;
  reach_fingertip(*button);
  scene::Node* b = parent.add(std::move(button));
  add_caption(*b, name + "_caption", {0, 0, box.w, box.h}, caption, font, ink, true);
  return b;
}

}  // namespace board::panel_layout
