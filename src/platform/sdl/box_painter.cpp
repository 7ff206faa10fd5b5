#include "platform/sdl/box_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;

class Mesh {
 public:
  Mesh(const BoxShape& box, int corner_steps)
      : box_(box),
        steps_(corner_steps),
        cx_(box.rect.x + box.rect.w / 2),
        cy_(box.rect.y + box.rect.h / 2),
        cos_(std::cos(box.rotation * kPi / 180)),
        sin_(std::sin(box.rotation * kPi / 180)) {}

  // The outline grown by `d` pixels (shrunk when negative), in one colour.
  int contour(float d, SDL_Color color) {
    const int first = static_cast<int>(vertices_.size());
    const float hw = std::max(box_.rect.w / 2 + d, 0.0f);
    const float hh = std::max(box_.rect.h / 2 + d, 0.0f);
    const float r = steps_ == 0 ? 0 : std::clamp(box_.radius + d, 0.0f, std::min(hw, hh));
    // Corners clockwise from the top-right, each swept through a quarter turn.
    const float corner_x[4] = {hw - r, hw - r, -(hw - r), -(hw - r)};
    const float corner_y[4] = {-(hh - r), hh - r, hh - r, -(hh - r)};
    for (int c = 0; c < 4; ++c) {
      for (int s = 0; s <= steps_; ++s) {
        const float a = (-90.0f + 90.0f * c + 90.0f * s / std::max(steps_, 1)) * kPi / 180;
        add(corner_x[c] + r * std::cos(a), corner_y[c] + r * std::sin(a), color);
      }
    }
    return first;
  }

  // Triangles between two contours made by `contour`.
  void ring(int outer, int inner) {
    const int n = points_per_contour();
    for (int i = 0; i < n; ++i) {
      const int j = (i + 1) % n;
      indices_.insert(indices_.end(),
                      {outer + i, inner + i, inner + j, outer + i, inner + j, outer + j});
    }
  }

  // A fan from the centre over one contour.
  void fan(int contour_first, SDL_Color color) {
    const int centre = static_cast<int>(vertices_.size());
    add(0, 0, color);
    const int n = points_per_contour();
    for (int i = 0; i < n; ++i) {
      indices_.insert(indices_.end(), {centre, contour_first + i, contour_first + (i + 1) % n});
    }
  }

  void render(SDL_Renderer* renderer) const {
    SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
  }

 private:
  int points_per_contour() const { return 4 * (steps_ + 1); }

  void add(float x, float y, SDL_Color color) {
    SDL_Vertex v{};
    v.position = {cx_ + x * cos_ - y * sin_, cy_ + x * sin_ + y * cos_};
    v.color = color;
    vertices_.push_back(v);
  }

  const BoxShape& box_;
  int steps_;
  float cx_;
  float cy_;
  float cos_;
  float sin_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

SDL_Color clear(SDL_Color c) {
  return {c.r, c.g, c.b, 0};
}

}  // namespace

void paint_box(SDL_Renderer* renderer, const BoxShape& box) {
  if (box.rect.w <= 0 || box.rect.h <= 0) return;
  const bool bordered = box.border_width > 0 && box.border.a > 0;
  if (box.fill.a == 0 && !bordered) return;
  // Enough steps that a corner's facets stay under about two pixels.
  const int steps = box.radius < 0.5f ? 0 : std::clamp(static_cast<int>(box.radius * 0.8f), 2, 24);
  Mesh mesh(box, steps);
  if (bordered) {
    const float b = std::max(box.border_width, 1.0f);
    const int edge = mesh.contour(0.5f, clear(box.border));
    const int outer = mesh.contour(-0.5f, box.border);
    const int band = mesh.contour(0.5f - b, box.border);
    const int inner = mesh.contour(-0.5f - b, box.fill.a > 0 ? box.fill : clear(box.border));
    mesh.ring(edge, outer);
    mesh.ring(outer, band);
    mesh.ring(band, inner);
    if (box.fill.a > 0) mesh.fan(inner, box.fill);
  } else {
    const int edge = mesh.contour(0.5f, clear(box.fill));
    const int inner = mesh.contour(-0.5f, box.fill);
    mesh.ring(edge, inner);
    mesh.fan(inner, box.fill);
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  mesh.render(renderer);
}

}  // namespace platform
