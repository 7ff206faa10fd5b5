// A rimmed box's outline: it stays inside its box and keeps its width round
// the corners, where the sides meet the curves without a step.
#include "platform/sdl/box_painter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

constexpr int kSide = 120;
const SDL_Color kRim{255, 255, 255, 255};
const SDL_Color kBack{0, 0, 0, 255};

struct Canvas {
  platform::SurfacePtr surface{
      SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGB888)};
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
  ~Canvas() { SDL_DestroyRenderer(renderer); }
  Canvas() = default;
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

}  // namespace
