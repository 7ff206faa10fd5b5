// Turned pictures on the software renderer look as SDL's own turn draws
// them: the same place, angle, tint and reach, whether turned at full size
// or (large ones) at half size and scaled up.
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

namespace {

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

// SDL's own turn of the picture rasterised at its whole size.
void draw_as_sdl_does(Canvas& c, const std::string& picture, const SDL_FRect& dst, double angle,
                      SDL_Color tint) {
  const std::string path = (platform::find_assets_dir() / (picture + ".svg")).string();
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  ASSERT_NE(rw, nullptr) << path;
  const int side = static_cast<int>(std::lround(dst.w));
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

Difference compare(const SDL_Surface& a, const SDL_Surface& b) {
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

struct Case {
  const char* picture;
  float side;
  double angle;
  SDL_Color tint;
};

TEST(PictureTurner, LooksAsSdlTurnsIt) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  const Case cases[] = {
      {"rays", 525, 13.7, {255, 255, 255, 230}},  // a celebration's rays, turned at half size
      {"rays", 410, -7.3, {255, 255, 255, 115}},  // their back
      {"rays", 200, 30, {255, 255, 255, 255}},    // a small one at full size
      {"block", 180, 45, {200, 120, 60, 255}},    // square: its corners reach out when turned
      {"block", 400, 20, {90, 200, 240, 160}},   {"diamond", 220, 90, {255, 255, 255, 255}},
  };
  {
    platform::StderrLog log;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.picture) + " " + std::to_string(c.side) + " at " +
                   std::to_string(c.angle));
      const float at = std::round((kSide - c.side) / 2);
      const SDL_FRect dst{at, at, c.side, c.side};
      Canvas reference;
      draw_as_sdl_does(reference, c.picture, dst, c.angle, c.tint);
      Canvas turned;
      platform::PicturePainter painter(turned.renderer, platform::find_assets_dir(), log);
      platform::Viewport unit;
      scene::DrawItem item;
      item.kind = scene::DrawItem::Kind::Picture;
      item.picture = c.picture;
      item.rect = {dst.x, dst.y, dst.w, dst.h};
      item.rotation = static_cast<float>(c.angle);
      item.color = {c.tint.r, c.tint.g, c.tint.b, c.tint.a};
      ASSERT_TRUE(painter.paint(item, unit));
      SDL_RenderFlush(turned.renderer);
      const Difference d = compare(*reference.surface, *turned.surface);
      EXPECT_LT(d.mean, 0.8);
      EXPECT_LT(d.light, 0.005);

      // Turned the other way, the same measure tells.
      Canvas wrong;
      draw_as_sdl_does(wrong, c.picture, dst, c.angle + 12, c.tint);
      EXPECT_GT(compare(*reference.surface, *wrong.surface).mean, 2 * d.mean);
    }
  }
  SDL_Quit();
}

}  // namespace
