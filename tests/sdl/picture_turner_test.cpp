// Turned pictures on the software renderer look as SDL's own turn draws
// them: the same place, angle, tint and reach, whether turned at full size
// or (large ones) at half size and scaled up.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "picture_canvas.h"
#include "platform/desktop.h"
#include "platform/sdl/picture_painter.h"

namespace {

using picture_test::Canvas;
using picture_test::compare;
using picture_test::draw_as_sdl_does;
using picture_test::kSide;
using picture_test::picture_item;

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
      ASSERT_TRUE(
          painter.paint(picture_item(c.picture, dst, static_cast<float>(c.angle), c.tint), {}));
      SDL_RenderFlush(turned.renderer);
      const auto d = compare(*reference.surface, *turned.surface);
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
