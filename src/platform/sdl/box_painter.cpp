#include "platform/sdl/box_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;
// Discs up to this radius are kept; rounder ones (the launch screen's glow)
// only while they are drawn frame after frame.
constexpr int kKeptDiscRadius = 64;
// Translucent rectangles of at least this many pixels (a shade over the
// screen) are copied from tiles of their colour.
constexpr int kTiledArea = 128 * 128;
constexpr int kTileW = 256;
constexpr int kTileH = 64;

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

// Opaque colours overwrite: the software renderer fills them many times faster than it blends.
void set_blend_for(SDL_Renderer* renderer, SDL_Color color) {
  SDL_SetRenderDrawBlendMode(renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

// Whole-pixel edges of an upright box.
struct PixelBox {
  int left;
  int top;
  int right;
  int bottom;
  int radius;
};

PixelBox on_pixels(const BoxShape& box) {
  PixelBox p{static_cast<int>(std::lround(box.rect.x)), static_cast<int>(std::lround(box.rect.y)),
             static_cast<int>(std::lround(box.rect.x + box.rect.w)),
             static_cast<int>(std::lround(box.rect.y + box.rect.h)), 0};
  p.radius = std::min(static_cast<int>(std::lround(box.radius)),
                      std::min(p.right - p.left, p.bottom - p.top) / 2);
  return p;
}

// A rim's width in whole pixels.
int rim_pixels(float border) {
  return std::max(1, static_cast<int>(std::lround(border)));
}

// A corner rounder than nothing but thinner than the rim is drawn as round as the rim.
int rimmed_radius(int radius, int rim) {
  return radius > 0 ? std::max(radius, rim) : 0;
}

}  // namespace

BoxShape box_shape(const scene::DrawItem& item, const Viewport& vp) {
  const scene::Rect r = vp.to_output(item.rect);
  BoxShape box;
  box.rect = {r.x, r.y, r.w, r.h};
  box.radius = item.radius * vp.scale;
  box.rotation = item.rotation;
  box.fill = {item.color.r, item.color.g, item.color.b, item.color.a};
  box.border_width = item.border_width * vp.scale;
  box.border = {item.border_color.r, item.border_color.g, item.border_color.b, item.border_color.a};
  return box;
}

std::array<SDL_Rect, 4> BoxPainter::corner_squares(const BoxShape& box) {
  const auto [left, top, right, bottom, radius] = on_pixels(box);
  if (radius <= 0 || right <= left || bottom <= top) return {};
  const bool rimmed = box.border_width > 0 && box.border.a > 0;
  const int r =
      rimmed ? rimmed_radius(radius, rim_pixels(std::max(box.border_width, 1.0f))) : radius;
  return {{{left, top, r, r},
           {right - r, top, r, r},
           {right - r, bottom - r, r, r},
           {left, bottom - r, r, r}}};
}

void BoxPainter::paint(const BoxShape& box) {
  if (box.rect.w <= 0 || box.rect.h <= 0) return;
  const bool bordered = box.border_width > 0 && box.border.a > 0;
  if (box.fill.a == 0 && !bordered) return;
  if (std::fmod(box.rotation, 360.0f) != 0) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    paint_turned(renderer_, box, bordered ? std::max(box.border_width, 1.0f) : 0.0f);
  } else if (bordered) {
    paint_rimmed(box, std::max(box.border_width, 1.0f));
  } else {
    paint_plain(box);
  }
}

void BoxPainter::paint_plain(const BoxShape& box) {
  const auto [left, top, right, bottom, r] = on_pixels(box);
  if (right <= left || bottom <= top) return;
  const SDL_Rect parts[3] = {{left + r, top, right - left - 2 * r, bottom - top},
                             {left, top + r, r, bottom - top - 2 * r},
                             {right - r, top + r, r, bottom - top - 2 * r}};
  for (const SDL_Rect& part : parts)
    fill(box.fill, part.x, part.y, part.x + part.w, part.y + part.h);
  if (r == 0) return;

  SDL_Texture* corners = disc(r);
  if (corners == nullptr) return;
  SDL_SetTextureColorMod(corners, box.fill.r, box.fill.g, box.fill.b);
  SDL_SetTextureAlphaMod(corners, box.fill.a);
  const SDL_Rect quarter[4][2] = {{{0, 0, r, r}, {left, top, r, r}},
                                  {{r, 0, r, r}, {right - r, top, r, r}},
                                  {{r, r, r, r}, {right - r, bottom - r, r, r}},
                                  {{0, r, r, r}, {left, bottom - r, r, r}}};
  for (const auto& [from, to] : quarter) SDL_RenderCopy(renderer_, corners, &from, &to);
}

// An upright box on whole pixels with a rim: straight parts are plain
// rectangles, and each rounded corner is copied from the same kind of discs
// as an unbordered box's, so the rim keeps its width round the curve and
// meets the sides without a step.
void BoxPainter::paint_rimmed(const BoxShape& box, float border) {
  const PixelBox p = on_pixels(box);
  const auto [left, top, right, bottom, radius] = p;
  if (right <= left || bottom <= top) return;
  const int b = rim_pixels(border);
  const int r = rimmed_radius(radius, b);
  const int edge = std::max(r, b);

  fill(box.border, left + r, top, right - r, top + b);
  fill(box.border, left + r, bottom - b, right - r, bottom);
  fill(box.border, left, top + edge, left + b, bottom - edge);
  fill(box.border, right - b, top + edge, right, bottom - edge);
  if (r == 0) {
    // Square corners belong to the top and bottom strips.
    fill(box.border, left, top, left + b, top + b);
    fill(box.border, right - b, top, right, top + b);
    fill(box.border, left, bottom - b, left + b, bottom);
    fill(box.border, right - b, bottom - b, right, bottom);
  }
  fill(box.fill, left + edge, top + b, right - edge, bottom - b);
  fill(box.fill, left + b, top + edge, left + edge, bottom - edge);
  fill(box.fill, right - edge, top + edge, right - b, bottom - edge);
  if (r == 0) return;

  // Opaque, the fill's disc goes over a whole disc of the rim's colour and
  // the two blend exactly; otherwise the rim is a ring of its own.
  const bool opaque = box.fill.a == 255 && box.border.a == 255;
  const int inner = r - b;
  copy_corners(opaque ? disc(r) : ring(r, b), box.border, {left, top, right, bottom}, r);
  if (inner > 0 && box.fill.a > 0)
    copy_corners(disc(inner), box.fill, {left + b, top + b, right - b, bottom - b}, inner);
}

void BoxPainter::fill(SDL_Color color, int x0, int y0, int x1, int y1) {
  // Renderers draw an empty rectangle as a line, so those stay out.
  if (color.a == 0 || x1 <= x0 || y1 <= y0) return;
  if (color.a < 255 && (x1 - x0) * (y1 - y0) >= kTiledArea) {
    if (SDL_Texture* t = tile(color)) {
      SDL_SetTextureAlphaMod(t, color.a);
      for (int y = y0; y < y1; y += kTileH) {
        for (int x = x0; x < x1; x += kTileW) {
          const int w = std::min(kTileW, x1 - x);
          const int h = std::min(kTileH, y1 - y);
          const SDL_Rect from{0, 0, w, h};
          const SDL_Rect to{x, y, w, h};
          SDL_RenderCopy(renderer_, t, &from, &to);
        }
      }
      return;
    }
  }
  set_blend_for(renderer_, color);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderFillRect(renderer_, &r);
}

// An opaque tile without an alpha channel, blended at its copy by a
// constant alpha: SDL's software renderer blends that three times faster
// than it fills a translucent rectangle, and byte for byte the same into
// the window and a layer.
SDL_Texture* BoxPainter::tile(SDL_Color color) {
  const int key = color.r << 16 | color.g << 8 | color.b;
  if (TexturePtr* t = tiles_.find(key)) return t->get();
  TexturePtr made(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC,
                                    kTileW, kTileH));
  if (!made) return nullptr;
  const std::vector<Uint32> pixels(static_cast<std::size_t>(kTileW) * kTileH,
                                   0xff000000u | static_cast<Uint32>(key));
  if (SDL_UpdateTexture(made.get(), nullptr, pixels.data(), kTileW * 4) != 0) return nullptr;
  SDL_SetTextureBlendMode(made.get(), SDL_BLENDMODE_BLEND);
  return tiles_.put(key, std::move(made)).get();
}

void BoxPainter::copy_corners(SDL_Texture* texture, SDL_Color tint, Edges box, int r) {
  if (texture == nullptr) return;
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  const auto [left, top, right, bottom] = box;
  const SDL_Rect quarter[4][2] = {{{0, 0, r, r}, {left, top, r, r}},
                                  {{r, 0, r, r}, {right - r, top, r, r}},
                                  {{r, r, r, r}, {right - r, bottom - r, r, r}},
                                  {{0, r, r, r}, {left, bottom - r, r, r}}};
  for (const auto& [from, to] : quarter) SDL_RenderCopy(renderer_, texture, &from, &to);
}

SDL_Texture* BoxPainter::ring(int radius, int width) {
  const int key = radius * 1024 + width;
  if (TexturePtr* t = rings_.find(key)) return t->get();
  TexturePtr made = make_disc(radius, width);
  return made ? rings_.put(key, std::move(made)).get() : nullptr;
}

// A white disc of `radius` with a one-pixel soft edge: each pixel covered as
// far as its centre lies inside the outline, fading from half a pixel
// inside it to half a pixel outside, as the triangles' soft edge does.
SDL_Texture* BoxPainter::disc(int radius) {
  if (radius > kKeptDiscRadius) {
    auto it = round_discs_.find(radius);
    if (it == round_discs_.end())
      it = round_discs_.emplace(radius, RoundDisc{make_disc(radius)}).first;
    it->second.drawn = true;
    return it->second.texture.get();
  }
  if (TexturePtr* t = discs_.find(radius)) return t->get();
  TexturePtr made = make_disc(radius);
  return made ? discs_.put(radius, std::move(made)).get() : nullptr;
}

TexturePtr BoxPainter::make_disc(int radius, int ring) const {
  const int side = 2 * radius;
  // A ring leaves out the disc inside it, soft edge for soft edge.
  const float hole = ring > 0 ? static_cast<float>(radius - ring) : -1.0f;
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return nullptr;
  const float r = static_cast<float>(radius);
  for (int y = 0; y < side; ++y) {
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    const float dy = static_cast<float>(y) + 0.5f - r;
    // Only pixels near the outline need a distance; further in they are whole.
    const float inner = r - 0.5f > std::abs(dy) ? std::sqrt((r - 0.5f) * (r - 0.5f) - dy * dy) : 0;
    const float solid = std::max(0.0f, std::floor(inner) - 1);
    for (int x = 0; x < side; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - r;
      if (hole < 0 && std::abs(dx) < solid) {
        row[x] = 0xffffffffu;
        continue;
      }
      const float d = std::sqrt(dx * dx + dy * dy);
      const float cover = std::clamp(r + 0.5f - d, 0.0f, 1.0f) -
                          (hole < 0 ? 0.0f : std::clamp(hole + 0.5f - d, 0.0f, 1.0f));
      row[x] = static_cast<Uint32>(std::lround(cover * 255)) << 24 | 0xffffffu;
    }
  }
  TexturePtr made(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (made) SDL_SetTextureBlendMode(made.get(), SDL_BLENDMODE_BLEND);
  return made;
}

void BoxPainter::end_frame() {
  for (auto it = round_discs_.begin(); it != round_discs_.end();) {
    if (!it->second.drawn) {
      it = round_discs_.erase(it);
    } else {
      it->second.drawn = false;
      ++it;
    }
  }
}

}  // namespace platform
