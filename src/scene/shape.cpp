#include "scene/shape.h"

#include <algorithm>

namespace scene {

namespace {

// How far an edge pinned so moves; `screen_edge` is where the screen's own
// edge on that side lies beyond the design's.
float shift(Pin pin, float screen_edge, float extra) {
  switch (pin) {
    case Pin::Screen:
      return screen_edge;
    case Pin::Middle:
      return extra / 2;
    case Pin::Bottom:
      return extra;
    case Pin::None:
    case Pin::Design:
      break;
  }
  return 0;
}

// One axis: the box's near and far edges, the near and far screen edges'
// shifts, and the parents' move.
void place_axis(float& at, float& length, Pin near, Pin far, float screen_near, float screen_far,
                float extra, float moved) {
  if (near == Pin::None && far == Pin::None) {
    at += moved;
    return;
  }
  const float start = at + shift(near, screen_near, extra);
  const float end = at + length + shift(far, screen_far, extra);
  if (near == Pin::None) {
    at = end - length;
  } else if (far == Pin::None) {
    at = start;
  } else {
    at = start;
    length = std::max(0.0f, end - start);
  }
}

}  // namespace

Rect Shape::place(const Rect& built, const Pins& pins, Vec2 moved) const {
  Rect r = built;
  place_axis(r.x, r.w, pins.left, pins.right, screen.x, screen.x + screen.w - kWidth, 0, moved.x);
  place_axis(r.y, r.h, pins.top, pins.bottom, screen.y, screen.y + screen.h - kMinHeight, extra(),
             moved.y);
  return r;
}

ScreenFit fit_screen(float out_w, float out_h, Insets safe) {
  ScreenFit f;
  const float safe_w = out_w - safe.left - safe.right;
  const float safe_h = out_h - safe.top - safe.bottom;
  if (!(safe_w > 0 && safe_h > 0)) return f;
  f.scale = std::min(safe_w / Shape::kWidth, safe_h / Shape::kMinHeight);
  const float room = safe_h / f.scale;
  f.shape.height = std::min(room, Shape::kMaxHeight);
  f.origin = {safe.left + (safe_w - Shape::kWidth * f.scale) / 2,
              safe.top + (room - f.shape.height) * f.scale / 2};
  f.shape.screen = {-f.origin.x / f.scale, -f.origin.y / f.scale, out_w / f.scale, out_h / f.scale};
  return f;
}

}  // namespace scene
