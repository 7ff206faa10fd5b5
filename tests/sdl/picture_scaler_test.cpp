// Scaled and tinted pictures on the software renderer look as SDL draws
// them: the same place, size, tint and edges, growing, shrinking or at rest,
// and several in one frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "picture_canvas.h"
#include "platform/desktop.h"
#include "platform/sdl/picture_painter.h"

namespace {

using picture_test::Canvas;
using picture_test::compare;
using picture_test::draw_as_sdl_does;
using picture_test::picture_item;

struct Case {
  const char* what;
  const char* picture;
  SDL_FRect dst;
  float scale;  // the drawn size over the size at rest
  SDL_Color tint;
  double mean;  // the bound on the mean difference per channel
};

TEST(PictureScaler, LooksAsSdlDrawsIt) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  const Case cases[] = {
      // At rest on whole pixels, only tinted: the raster itself, up to rounding.
      {"a tinted block at rest", "block", {100, 120, 180, 180}, 1, {200, 120, 60, 255}, 0.05},
      {"a faded glow at rest", "glow", {80, 60, 472, 472}, 1, {255, 255, 255, 150}, 0.25},
      // On the move: SDL scales its raster of the drawn size's class.
      {"a glow popping in",
       "glow",
       {150.3f, 140.6f, 283.2f, 283.2f},
       0.6f,
       {255, 255, 255, 200},
       1.0},
      {"a diamond overshooting",
       "diamond",
       {90.5f, 100.25f, 264, 264},
       1.2f,
       {255, 255, 255, 255},
       1.0},
      {"a block shrunk to a fifth",
       "block",
       {300.7f, 310.2f, 60, 60},
       0.2f,
       {90, 200, 240, 230},
       1.0},
  };
  {
    platform::StderrLog log;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Canvas reference;
      draw_as_sdl_does(reference, c.picture, c.dst, 0, c.tint);
      Canvas scaled;
      platform::PicturePainter painter(scaled.renderer, platform::find_assets_dir(), log);
      ASSERT_TRUE(painter.paint(picture_item(c.picture, c.dst, 0, c.tint, c.scale), {}));
      SDL_RenderFlush(scaled.renderer);
      const auto d = compare(*reference.surface, *scaled.surface);
      EXPECT_LT(d.mean, c.mean);
      EXPECT_LT(d.light, 0.01);

      // A tenth of its size off, the same measure tells.
      Canvas moved;
      SDL_FRect off = c.dst;
      off.x += c.dst.w / 10;
      draw_as_sdl_does(moved, c.picture, off, 0, c.tint);
      EXPECT_GT(compare(*reference.surface, *moved.surface).mean, 2 * d.mean);
    }
  }
  SDL_Quit();
}

// The pictures of a frame share one texture on their way: each must land
// before the next is drawn into it.
TEST(PictureScaler, EveryPictureOfAFrameLands) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  {
    platform::StderrLog log;
    const SDL_Color faded{255, 255, 255, 180};
    const SDL_FRect places[] = {{20, 20, 200, 200}, {300, 40, 240, 240}, {60, 330, 260, 260}};
    Canvas reference;
    for (const SDL_FRect& at : places) draw_as_sdl_does(reference, "diamond", at, 0, faded);
    Canvas drawn;
    platform::PicturePainter painter(drawn.renderer, platform::find_assets_dir(), log);
    for (const SDL_FRect& at : places)
      ASSERT_TRUE(painter.paint(picture_item("diamond", at, 0, faded), {}));
    SDL_RenderFlush(drawn.renderer);
    // Up to the rounding of the fade; one missing or drawn over is several.
    EXPECT_LT(compare(*reference.surface, *drawn.surface).mean, 0.3);
  }
  SDL_Quit();
}

}  // namespace
