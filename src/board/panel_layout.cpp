/*
 * Makes the common pieces of panels and popups: shaded panel, card, captions, buttons and turning
 * rays. The add_ functions hand the new node to its parent, which owns it, and return a plain
 * pointer for further setup. make_panel() instead returns an owned node that the caller fills and
 * then adds to the screen. add_rays() and track_rays() are a pair, joined by the names of the
 * nodes they share.
 */
#include "board/panel_layout.h"

#include <algorithm>

#include "board/style.h"

namespace board::panel_layout {

// The shade is a child next to the panel's later content, not its parent, and is named after the
// panel to tell several panels' shades apart.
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

// Adds just the box. Callers here place texts and pictures in `parent` beside the card, so moving
// the card does not move them.
scene::Node* add_card(scene::Node& parent, const std::string& name, scene::Rect box,
                      scene::Color rim) {
  auto card = scene::make_group(name, {box.x, box.y}, {box.w, box.h});
  card->draw_box = true;
  card->tint = style::panel();
  card->radius = style::kRadiusLarge;
  card->border_width = style::kRim;
  card->border_color = rim;
  return parent.add(std::move(card));
}

scene::Node* add_title(scene::Node& parent, const std::string& name, scene::Rect box,
                       const std::string& text, float font) {
  return add_caption(parent, name, box, text, font, style::gold(), true);
}

scene::Node* add_caption(scene::Node& parent, const std::string& name, scene::Rect box,
                         const std::string& text, float font, scene::Color color, bool bold) {
  auto label = scene::make_label(name, {box.x, box.y}, {box.w, box.h}, text, font);
  label->text_color = color;
  label->bold = bold;
  return parent.add(std::move(label));
}

namespace {

// Long and short rays alternate, so the picture repeats every 45 degrees:
// turns by whole repeats loop seamlessly.
constexpr float kRaysRepeat = 45.0f;

}  // namespace

// Glow, back rays and front rays are added in that order. The "Glow" and "Back" endings are what
// track_rays() searches for, so both functions must change together.
scene::Node* add_rays(scene::Node& parent, const std::string& name, scene::Vec2 centre,
                      float size) {
  parent.add(scene::make_sprite(name + "Glow", "glow", centre, {size * 0.9f, size * 0.9f}));
  auto back = scene::make_sprite(name + "Back", "rays", centre, {size * 0.78f, size * 0.78f});
  // A quarter repeat off, so its rays fall between the front's.
  back->rotation = kRaysRepeat / 4;
  back->tint = style::white().with_alpha(0.45f);
  parent.add(std::move(back));
  auto rays = scene::make_sprite(name, "rays", centre, {size, size});
  rays->tint = style::white();
  return parent.add(std::move(rays));
}

// Needs add_rays() to have run under `parent` with the same `name`. The front set goes from 0 to
// 45 degrees while the back set goes from 11.25 to -33.75, one whole repeat each, so both end on
// the picture they began with. A longer `length` only slows the turn.
void track_rays(scene::Anim& anim, scene::Node& parent, const std::string& name, double length) {
  scene::Node* glow = parent.find(name + "Glow");
  scene::Node* back = parent.find(name + "Back");
  anim.track(parent.find(name), scene::Anim::Prop::Rotation, {{0, 0}, {length, kRaysRepeat}})
      .track(back, scene::Anim::Prop::Rotation,
             {{0, kRaysRepeat / 4}, {length, kRaysRepeat / 4 - kRaysRepeat}})
      .track(glow, scene::Anim::Prop::Scale, {{0, 1}, {length / 2, 1.06f}, {length, 1}});
}

// Half of what is missing goes on each edge: a side 10 short of kFinger gains 5 at both ends, and
// a side already long enough gains 0. The drawn box keeps its size.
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
  // Half the height as radius makes the short ends full half circles.
  button->radius = box.h / 2;
  reach_fingertip(*button);
  // The caption is a child with the button's own box starting at 0, 0, so it follows the button.
  scene::Node* b = parent.add(std::move(button));
  add_caption(*b, name + "_caption", {0, 0, box.w, box.h}, caption, font, ink, true);
  return b;
}

}  // namespace board::panel_layout
