// A rimmed box's outline: it stays inside its box and keeps its width round
// the corners, where the sides meet the curves without a step. A large
// translucent box (a shade) blends as a translucent fill does, to its edges.
#include "platform/sdl/box_painter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

namespace {

constexpr int kSide = 120;
const SDL_Color kRim{255, 255, 255, 255};
const SDL_Color kBack{0, 0, 0, 255};

struct Canvas {
  platform::SurfacePtr surface;
  SDL_Renderer* renderer;
  explicit Canvas(int side = kSide)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGB888)),
        renderer(SDL_CreateSoftwareRenderer(surface.get())) {}
  ~Canvas() { SDL_DestroyRenderer(renderer); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // How far the rim's white covers a pixel, 0 to 1 (the fill is black).
  float rim(int x, int y) const {
    const auto* row = static_cast<const Uint32*>(surface->pixels) + y * surface->pitch / 4;
    return static_cast<float>((row[x] >> 16) & 0xff) / 255.0f;
  }
};

struct Case {
  const char* what;
  SDL_Color fill;
  float radius;
  float border;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.what;
}

class RimmedBox : public testing::TestWithParam<Case> {};

TEST_P(RimmedBox, StaysInItsBoxAndKeepsItsWidthRoundTheCorners) {
  const Case& c = GetParam();
  Canvas canvas;
  ASSERT_NE(canvas.renderer, nullptr) << SDL_GetError();
  SDL_SetRenderDrawColor(canvas.renderer, 0, 0, 0, 255);
  SDL_RenderClear(canvas.renderer);
  constexpr int kLeft = 10;
  constexpr int kTop = 20;
  constexpr int kSize = 90;
  platform::BoxPainter painter(canvas.renderer);
  painter.paint({{kLeft, kTop, kSize, kSize}, c.radius, 0, c.fill, c.border, kRim});
  SDL_RenderPresent(canvas.renderer);

  for (int x = 0; x < kSide; ++x) {
    EXPECT_EQ(canvas.rim(x, kTop - 1), 0) << "above the box at x " << x;
    EXPECT_EQ(canvas.rim(x, kTop + kSize), 0) << "under the box at x " << x;
  }
  for (int y = 0; y < kSide; ++y) {
    EXPECT_EQ(canvas.rim(kLeft - 1, y), 0) << "left of the box at y " << y;
    EXPECT_EQ(canvas.rim(kLeft + kSize, y), 0) << "right of the box at y " << y;
  }
  // Down each column of the top edge, the rim covers its width: on the
  // straight part and across the curve, where a column cuts it aslant.
  const int r = static_cast<int>(c.radius);
  const auto b = static_cast<float>(c.border);
  for (int x = kLeft + r / 3; x < kLeft + kSize / 2; ++x) {
    float covered = 0;
    for (int y = kTop; y < kTop + kSize / 2; ++y) covered += canvas.rim(x, y);
    const float dx = static_cast<float>(kLeft + r - x) - 0.5f;
    // The rim's share of a column through a ring of outer radius r and inner r - b.
    const auto chord = [dx](float radius) {
      return radius > std::abs(dx) ? radius - std::sqrt(radius * radius - dx * dx) : radius;
    };
    const float want = dx <= 0 ? b : chord(c.radius - b) - chord(c.radius) + b;
    EXPECT_NEAR(covered, want, 0.6f) << "column " << x;
  }
}

INSTANTIATE_TEST_SUITE_P(Rims, RimmedBox,
                         testing::Values(Case{"card", {0, 0, 0, 255}, 26, 3},
                                         Case{"pill", {0, 0, 0, 255}, 45, 4},
                                         Case{"thin", {0, 0, 0, 255}, 16, 2},
                                         Case{"see_through", {0, 0, 0, 0}, 26, 3},
                                         Case{"translucent", {0, 0, 0, 128}, 20, 3}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(ShadeBox, BlendsAsAFillDoesToItsEdges) {
  // Over a backdrop of stripes, so every channel of every pixel is blended anew.
  constexpr int kScreen = 600;
  const auto stripes = [](const Canvas& c) {
    for (int y = 0; y < kScreen; ++y) {
      auto* row = static_cast<Uint32*>(c.surface->pixels) + y * c.surface->pitch / 4;
      for (int x = 0; x < kScreen; ++x) row[x] = (x % 256) << 16 | (y % 256) << 8 | ((x + y) % 256);
    }
  };
  // The whole screen, whole tiles and parts of them, and a box narrower than a tile.
  const SDL_Rect boxes[] = {{0, 0, kScreen, kScreen}, {3, 7, 513, 331}, {11, 2, 197, 418}};
  const SDL_Color shade{20, 24, 48, 200};
  for (const SDL_Rect& box : boxes) {
    SCOPED_TRACE(std::to_string(box.w) + "x" + std::to_string(box.h));
    Canvas fill(kScreen);
    stripes(fill);
    SDL_SetRenderDrawBlendMode(fill.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(fill.renderer, shade.r, shade.g, shade.b, shade.a);
    SDL_RenderFillRect(fill.renderer, &box);
    SDL_RenderPresent(fill.renderer);

    Canvas painted(kScreen);
    stripes(painted);
    platform::BoxPainter painter(painted.renderer);
    painter.paint({{static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(box.w),
                    static_cast<float>(box.h)},
                   0,
                   0,
                   shade,
                   0,
                   {}});
    SDL_RenderPresent(painted.renderer);

    int worst = 0;
    for (int y = 0; y < kScreen; ++y) {
      const auto* a =
          static_cast<const Uint32*>(fill.surface->pixels) + y * fill.surface->pitch / 4;
      const auto* b =
          static_cast<const Uint32*>(painted.surface->pixels) + y * painted.surface->pitch / 4;
      for (int x = 0; x < kScreen; ++x)
        for (int shift : {0, 8, 16})
          worst = std::max(worst, std::abs(static_cast<int>((a[x] >> shift) & 0xff) -
                                           static_cast<int>((b[x] >> shift) & 0xff)));
    }
    EXPECT_LE(worst, 2) << "the shade's blend strays from the fill's";
  }
}

}  // namespace
