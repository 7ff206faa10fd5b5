#pragma once

#include <optional>

#include "scene/geometry.h"
#include "scene/shape.h"

namespace platform {

// Where the design space lands in an output of some pixel size (see
// scene::fit_screen). Free of SDL so the window's input mapping can be
// tested without a display.
struct Viewport {
  float scale = 1;
  float x = 0;  // output pixels left of the design space
  float y = 0;  // output pixels above it
  float design_w = 0;
  float design_h = 0;
  scene::Shape shape;

  scene::Rect to_output(const scene::Rect& r) const {
    return {x + r.x * scale, y + r.y * scale, r.w * scale, r.h * scale};
  }
  // The design point under an output pixel; empty outside the design space.
  std::optional<scene::Vec2> to_design(float px, float py) const {
    const scene::Vec2 p{(px - x) / scale, (py - y) / scale};
    if (p.x < 0 || p.y < 0 || p.x >= design_w || p.y >= design_h) return std::nullopt;
    return p;
  }
};

// The design space on an output of that many pixels, as scene::fit_screen
// shapes it.
inline Viewport fit_output(int out_w, int out_h) {
  const scene::ScreenFit f =
      scene::fit_screen(static_cast<float>(out_w), static_cast<float>(out_h));
  Viewport v;
  v.scale = f.scale;
  v.x = f.origin.x;
  v.y = f.origin.y;
  v.design_w = scene::Shape::kWidth;
  v.design_h = f.shape.height;
  v.shape = f.shape;
  return v;
}

}  // namespace platform
