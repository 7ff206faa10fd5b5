// What the picture tests share: a software canvas over the game's backdrop,
// SDL's own drawing of a picture to hold the painter's against, and a
// measure of how far two canvases differ.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/desktop.h"
#include "platform/sdl/picture_painter.h"
#include "platform/sdl/sdl_handles.h"

namespace picture_test {

constexpr int kSide = 640;
constexpr SDL_Color kBackdrop{27, 31, 59, 255};

struct Canvas {
  platform::SurfacePtr surface{
      SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGB888)};
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
  Canvas() {
    SDL_SetRenderDrawColor(renderer, kBackdrop.r, kBackdrop.g, kBackdrop.b, kBackdrop.a);
    SDL_RenderClear(renderer);
  }
  ~Canvas() { SDL_DestroyRenderer(renderer); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
};

// SDL's own drawing of the picture rasterised at `raster` pixels square
// (its drawn size when 0): scaled, tinted and turned by SDL.
inline void draw_as_sdl_does(Canvas& c, const std::string& picture, const SDL_FRect& dst,
                             double angle, SDL_Color tint, int raster = 0) {
  const std::string path = (platform::find_assets_dir() / (picture + ".svg")).string();
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  ASSERT_NE(rw, nullptr) << path;
  const int side = raster > 0 ? raster : static_cast<int>(std::lround(dst.w));
  platform::SurfacePtr s(IMG_LoadSizedSVG_RW(rw, side, side));
  SDL_RWclose(rw);
  ASSERT_NE(s, nullptr);
  platform::TexturePtr t(SDL_CreateTextureFromSurface(c.renderer, s.get()));
  SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
  SDL_SetTextureColorMod(t.get(), tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(t.get(), tint.a);
  SDL_RenderCopyExF(c.renderer, t.get(), nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
  SDL_RenderFlush(c.renderer);
}

struct Difference {
  double mean = 0;   // per channel, of 255
  double light = 0;  // the sum of all channels, relative
};

inline Difference compare(const SDL_Surface& a, const SDL_Surface& b) {
  double diff = 0;
  double sum_a = 0;
  double sum_b = 0;
  for (int y = 0; y < a.h; ++y) {
    const auto* ra = reinterpret_cast<const std::uint8_t*>(a.pixels) + y * a.pitch;
    const auto* rb = reinterpret_cast<const std::uint8_t*>(b.pixels) + y * b.pitch;
    for (int x = 0; x < a.w * 4; ++x) {
      if (x % 4 == 3) continue;
      diff += std::abs(ra[x] - rb[x]);
      sum_a += ra[x];
      sum_b += rb[x];
    }
  }
  const double channels = 3.0 * a.w * a.h;
  return {diff / channels, std::abs(sum_a - sum_b) / sum_a};
}

inline scene::DrawItem picture_item(const std::string& picture, const SDL_FRect& dst, float angle,
                                    SDL_Color tint, float scale = 1) {
  scene::DrawItem item;
  item.kind = scene::DrawItem::Kind::Picture;
  item.picture = picture;
  item.rect = {dst.x, dst.y, dst.w, dst.h};
  item.rotation = angle;
  item.color = {tint.r, tint.g, tint.b, tint.a};
  item.scale = scale;
  return item;
}

}  // namespace picture_test
