#pragma once

#include <algorithm>
#include <optional>

#include "scene/geometry.h"

namespace platform {

// Where the design space lands in an output of some pixel size: scaled to
// fit, aspect kept, centred, the rest letterbox. Free of SDL so the window's
// input mapping can be tested without a display.
struct Viewport {
  float scale = 1;
  float x = 0;  // output pixels left of the design space
  float y = 0;  // output pixels above it
  float design_w = 0;
  float design_h = 0;

  scene::Rect to_output(const scene::Rect& r) const {
    return {x + r.x * scale, y + r.y * scale, r.w * scale, r.h * scale};
  }
  // The design point under an output pixel; empty in the letterbox.
  std::optional<scene::Vec2> to_design(float px, float py) const {
    const scene::Vec2 p{(px - x) / scale, (py - y) / scale};
    if (p.x < 0 || p.y < 0 || p.x >= design_w || p.y >= design_h) return std::nullopt;
    return p;
  }
  // The design space itself, in output pixels.
  scene::Rect area() const { return {x, y, design_w * scale, design_h * scale}; }
};

inline Viewport fit_design(float design_w, float design_h, int out_w, int out_h) {
  Viewport v;
  v.design_w = design_w;
  v.design_h = design_h;
  if (out_w <= 0 || out_h <= 0 || design_w <= 0 || design_h <= 0) return v;
  v.scale = std::min(out_w / design_w, out_h / design_h);
  v.x = (out_w - design_w * v.scale) / 2;
  v.y = (out_h - design_h * v.scale) / 2;
  return v;
}

}  // namespace platform
