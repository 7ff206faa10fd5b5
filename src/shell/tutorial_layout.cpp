#include "shell/tutorial_layout.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "board/style.h"
#include "data/globals.h"

namespace shell::tutorial_layout {

namespace {

using scene::Node;
using scene::Rect;

// Where a finger press lands: the bottom cell of a lane, on screen.
constexpr float kTipY = style::kFrameY + data::cell_y(7) + 30;

// The shades' soft edges: layers, each a little further in from every edge
// that lies on the screen, with the screen's own edges pushed out of sight.
constexpr int kLayers = 8;
constexpr float kLayerStep = 3;
constexpr float kOffScreen = 40;

// Layers of this alpha, stacked, make the shade's own.
std::uint8_t layer_alpha() {
  const double a = style::shade().a / 255.0;
  return static_cast<std::uint8_t>(std::lround(255 * (1 - std::pow(1 - a, 1.0 / kLayers))));
}

void add_soft_shade(Node& rect, const scene::Rect& box, const scene::Pins& pins) {
  using scene::Pin;
  const auto inner = [](Pin pin) { return pin != Pin::Screen; };
  for (int k = 0; k < kLayers; ++k) {
    const float d = kLayerStep * static_cast<float>(k);
    const float left = inner(pins.left) ? d : -kOffScreen;
    const float top = inner(pins.top) ? d : -kOffScreen;
    const float right = inner(pins.right) ? d : -kOffScreen;
    const float bottom = inner(pins.bottom) ? d : -kOffScreen;
    auto layer = scene::make_group(rect.name() + "_soft" + std::to_string(k + 1), {left, top},
                                   {box.w - left - right, box.h - top - bottom});
    layer->pins = pins;
    layer->pins.swallow_screen = false;
    layer->draw_box = true;
    layer->radius = 10 + d;
    layer->tint = style::shade();
    layer->tint.a = layer_alpha();
    rect.add(std::move(layer));
  }
}

float lane_centre(int lane) {
  return static_cast<float>(data::cell_x(lane) + 43);
}

}  // namespace

Node* build(Node& screen) {
  auto panel = scene::make_group("Node_training", {0, 0}, {576, 1024});
  panel->pins = scene::Pins::with_middle();
  panel->visible = false;
  panel->z = style::kZTutorial;

  // Shades over the top bar and the tool bar keep the first game on the
  // board; the preview between the tools stays in sight, in a channel down
  // to the screen's foot (the fourth shade takes taps there but draws
  // nothing, so no seam runs between it and its neighbours). Their edges
  // are soft. On a taller screen they reach its edges and keep to the
  // board's and the bottom rows' edges.
  using scene::Pin;
  const Rect shades[] = {
      {0, 0, 576, 202}, {0, 870, 238, 154}, {338, 870, 238, 154}, {238, 988, 100, 36}};
  const scene::Pins pins[] = {{Pin::Screen, Pin::Screen, Pin::Screen, Pin::Middle, false},
                              {Pin::Screen, Pin::Middle, Pin::Design, Pin::Screen, false},
                              {Pin::Design, Pin::Middle, Pin::Screen, Pin::Screen, false},
                              {Pin::None, Pin::Bottom, Pin::None, Pin::Screen, false}};
  for (int i = 0; i < 4; ++i) {
    const Rect& r = shades[i];
    auto shade = scene::make_group("Rect_training" + std::to_string(i + 1), {r.x, r.y}, {r.w, r.h});
    shade->pins = pins[i];
    shade->modal = true;
    shade->visible = false;
    if (i < 3) add_soft_shade(*shade, r, pins[i]);
    panel->add(std::move(shade));
  }

  auto first = scene::make_label("Label_training", {0, 512}, {576, 60}, "", style::kTitle - 4);
  first->bold = true;
  first->text_color = style::gold();
  first->z = 1;
  panel->add(std::move(first));
  auto second = scene::make_label("Label_training2", {0, 574}, {576, 44}, "", style::kBody + 6);
  second->bold = true;
  second->text_color = style::white();
  second->z = 1;
  panel->add(std::move(second));

  auto wave = scene::make_sprite("Spr_wave", "wave", {lane_centre(2), kTipY}, {90, 90});
  wave->visible = false;
  wave->z = 2;
  panel->add(std::move(wave));
  auto finger = scene::make_sprite("Spr_finger", "finger", {lane_centre(2), kTipY + 48}, {80, 100});
  finger->visible = false;
  finger->z = 3;
  panel->add(std::move(finger));
  return screen.add(std::move(panel));
}

void build_finger_anim(Node& panel, scene::Anim& anim, int lane) {
  using P = scene::Anim::Prop;
  Node* finger = panel.find("Spr_finger");
  Node* wave = panel.find("Spr_wave");
  const float x = lane_centre(lane);
  const float rest = kTipY + 96;
  const float press = kTipY + 48;
  anim.track(finger, P::Visible, {{0, 1}})
      .track(finger, P::X, {{0, x}})
      .track(finger, P::Y, {{0, rest}, {0.4, press}, {0.55, press + 6}, {0.7, press}, {1.4, rest}})
      .track(finger, P::Alpha, {{0, 0}, {0.2, 1}, {1.1, 1}, {1.4, 0}})
      .track(wave, P::X, {{0, x}})
      .track(wave, P::Visible, {{0, 0}, {0.49, 0}, {0.5, 1}, {1.09, 1}, {1.1, 0}})
      .track(wave, P::Scale, {{0.5, 0.2f}, {1.1, 1.4f}})
      .track(wave, P::Alpha, {{0.5, 0.9f}, {1.1, 0}});
}

}  // namespace shell::tutorial_layout
