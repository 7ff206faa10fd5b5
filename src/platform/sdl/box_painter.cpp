#include "platform/sdl/box_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;

SDL_Color clear(SDL_Color c) {
  return {c.r, c.g, c.b, 0};
}

// Enough steps that a corner's facets stay under about two pixels.
int corner_steps(float radius) {
  return radius < 0.5f ? 0 : std::clamp(static_cast<int>(radius * 0.8f), 2, 24);
}

// Triangles with per-vertex colours, sent to the renderer in one call.
class Mesh {
 public:
  int add(float x, float y, SDL_Color color) {
    SDL_Vertex v{};
    // On a fine grid, edges meant to be straight are exactly straight: the
    // software rasteriser drops a row under an edge a hair off horizontal.
    v.position = {std::round(x * 256) / 256, std::round(y * 256) / 256};
    v.color = color;
    vertices_.push_back(v);
    return static_cast<int>(vertices_.size()) - 1;
  }
  // The strip between two point runs of equal length made by `add`;
  // `closed` joins the last points back to the first.
  void strip(int outer, int inner, int count, bool closed) {
    for (int i = 0; i + 1 < count + (closed ? 1 : 0); ++i) {
      const int j = (i + 1) % count;
      indices_.insert(indices_.end(),
                      {outer + i, inner + i, inner + j, outer + i, inner + j, outer + j});
    }
  }
  void fan(int centre, int first, int count, bool closed) {
    for (int i = 0; i + 1 < count + (closed ? 1 : 0); ++i) {
      indices_.insert(indices_.end(), {centre, first + i, first + (i + 1) % count});
    }
  }
  void render(SDL_Renderer* renderer) const {
    if (indices_.empty()) return;
    SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
  }

 private:
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

// The rings of a box from its outside in: each a distance from the outline
// (negative inward) and the colour there. Colours blend across each ring.
struct Ring {
  float d;
  SDL_Color color;
};

std::vector<Ring> rings(const BoxShape& box, float border) {
  if (border <= 0) return {{0.5f, clear(box.fill)}, {-0.5f, box.fill}};
  const SDL_Color inside = box.fill.a > 0 ? box.fill : clear(box.border);
  return {{0.5f, clear(box.border)},
          {-0.5f, box.border},
          {0.5f - border, box.border},
          {-0.5f - border, inside}};
}

// A turned box: every part is triangles, the outline turned about the centre.
void paint_turned(SDL_Renderer* renderer, const BoxShape& box, float border) {
  const float cx = box.rect.x + box.rect.w / 2;
  const float cy = box.rect.y + box.rect.h / 2;
  const float c = std::cos(box.rotation * kPi / 180);
  const float s = std::sin(box.rotation * kPi / 180);
  const int steps = corner_steps(box.radius);
  const int count = 4 * (steps + 1);
  Mesh mesh;
  const auto contour = [&](float d, SDL_Color color) {
    const float hw = std::max(box.rect.w / 2 + d, 0.0f);
    const float hh = std::max(box.rect.h / 2 + d, 0.0f);
    const float r = steps == 0 ? 0 : std::clamp(box.radius + d, 0.0f, std::min(hw, hh));
    // Corners clockwise from the top-right, each swept through a quarter turn.
    const float corner_x[4] = {hw - r, hw - r, -(hw - r), -(hw - r)};
    const float corner_y[4] = {-(hh - r), hh - r, hh - r, -(hh - r)};
    int first = -1;
    for (int k = 0; k < 4; ++k) {
      for (int i = 0; i <= steps; ++i) {
        const float a = (-90.0f + 90.0f * k + 90.0f * i / std::max(steps, 1)) * kPi / 180;
        const float x = corner_x[k] + r * std::cos(a);
        const float y = corner_y[k] + r * std::sin(a);
        const int v = mesh.add(cx + x * c - y * s, cy + x * s + y * c, color);
        if (first < 0) first = v;
      }
    }
    return first;
  };
  const std::vector<Ring> all = rings(box, border);
  int previous = contour(all[0].d, all[0].color);
  for (std::size_t i = 1; i < all.size(); ++i) {
    const int next = contour(all[i].d, all[i].color);
    mesh.strip(previous, next, count, true);
    previous = next;
  }
  if (all.back().color.a > 0) mesh.fan(mesh.add(cx, cy, all.back().color), previous, count, true);
  mesh.render(renderer);
}

void fill(SDL_Renderer* renderer, SDL_Color color, int x0, int y0, int x1, int y1) {
  if (color.a == 0 || x1 <= x0 || y1 <= y0) return;
  SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
  const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderFillRect(renderer, &r);
}

// An upright box on whole pixels: straight parts are plain rectangles, which
// every renderer fills fast and without seams; only the rounded corners are
// triangles, with their soft edge.
void paint_upright(SDL_Renderer* renderer, const BoxShape& box, float border) {
  const int left = static_cast<int>(std::lround(box.rect.x));
  const int top = static_cast<int>(std::lround(box.rect.y));
  const int right = static_cast<int>(std::lround(box.rect.x + box.rect.w));
  const int bottom = static_cast<int>(std::lround(box.rect.y + box.rect.h));
  if (right <= left || bottom <= top) return;
  const int b = border > 0 ? std::max(1, static_cast<int>(std::lround(border))) : 0;
  int r =
      std::min(static_cast<int>(std::lround(box.radius)), std::min(right - left, bottom - top) / 2);
  // A corner rounder than nothing but thinner than the border is drawn as round as the border.
  if (r > 0) r = std::max(r, b);
  const SDL_Color inside = box.fill;

  if (b > 0) {
    fill(renderer, box.border, left + r, top, right - r, top + b);
    fill(renderer, box.border, left + r, bottom - b, right - r, bottom);
    fill(renderer, box.border, left, top + std::max(r, b), left + b, bottom - std::max(r, b));
    fill(renderer, box.border, right - b, top + std::max(r, b), right, bottom - std::max(r, b));
    if (r == 0) {
      // Square corners belong to the top and bottom strips.
      fill(renderer, box.border, left, top, left + b, top + b);
      fill(renderer, box.border, right - b, top, right, top + b);
      fill(renderer, box.border, left, bottom - b, left + b, bottom);
      fill(renderer, box.border, right - b, bottom - b, right, bottom);
    }
  }
  const int edge = std::max(r, b);
  fill(renderer, inside, left + edge, top + b, right - edge, bottom - b);
  fill(renderer, inside, left + b, top + edge, left + edge, bottom - edge);
  fill(renderer, inside, right - edge, top + edge, right - b, bottom - edge);
  if (r == 0) return;

  const int steps = corner_steps(static_cast<float>(r));
  const std::vector<Ring> all = rings(box, static_cast<float>(b));
  const float centre_x[4] = {static_cast<float>(left + r), static_cast<float>(right - r),
                             static_cast<float>(right - r), static_cast<float>(left + r)};
  const float centre_y[4] = {static_cast<float>(top + r), static_cast<float>(top + r),
                             static_cast<float>(bottom - r), static_cast<float>(bottom - r)};
  Mesh mesh;
  for (int k = 0; k < 4; ++k) {
    const auto arc = [&](const Ring& ring) {
      const float radius = std::max(static_cast<float>(r) + ring.d, 0.0f);
      int first = -1;
      for (int i = 0; i <= steps; ++i) {
        const float a = (180.0f + 90.0f * k + 90.0f * i / steps) * kPi / 180;
        const int v = mesh.add(centre_x[k] + radius * std::cos(a),
                               centre_y[k] + radius * std::sin(a), ring.color);
        if (first < 0) first = v;
      }
      return first;
    };
    int previous = arc(all[0]);
    for (std::size_t i = 1; i < all.size(); ++i) {
      const int next = arc(all[i]);
      mesh.strip(previous, next, steps + 1, false);
      previous = next;
    }
    if (inside.a > 0)
      mesh.fan(mesh.add(centre_x[k], centre_y[k], inside), previous, steps + 1, false);
  }
  mesh.render(renderer);
}

}  // namespace

void paint_box(SDL_Renderer* renderer, const BoxShape& box) {
  if (box.rect.w <= 0 || box.rect.h <= 0) return;
  const bool bordered = box.border_width > 0 && box.border.a > 0;
  if (box.fill.a == 0 && !bordered) return;
  const float border = bordered ? std::max(box.border_width, 1.0f) : 0.0f;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  if (std::fmod(box.rotation, 360.0f) == 0) {
    paint_upright(renderer, box, border);
  } else {
    paint_turned(renderer, box, border);
  }
}

}  // namespace platform
