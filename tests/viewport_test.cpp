#include "platform/sdl/viewport.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::fit_design;

TEST(Viewport, DesignSpaceFitsCentredWithLetterbox) {
  struct Case {
    int out_w, out_h;
    float scale, x, y;
  };
  const Case cases[] = {
      {576, 1024, 1.0f, 0, 0},     // exact
      {540, 960, 0.9375f, 0, 0},   // same aspect, smaller
      {1080, 1920, 1.875f, 0, 0},  // high density
      {1000, 1024, 1.0f, 212, 0},  // wide: bars left and right
      {576, 1200, 1.0f, 0, 88},    // tall: bars above and below
      {1920, 1080, 1080.0f / 1024, (1920 - 576 * (1080.0f / 1024)) / 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.out_w) + "x" + std::to_string(c.out_h));
    const platform::Viewport v = fit_design(576, 1024, c.out_w, c.out_h);
    EXPECT_FLOAT_EQ(v.scale, c.scale);
    EXPECT_FLOAT_EQ(v.x, c.x);
    EXPECT_FLOAT_EQ(v.y, c.y);
    const scene::Rect a = v.area();
    EXPECT_LE(a.x + a.w, c.out_w + 0.01f);
    EXPECT_LE(a.y + a.h, c.out_h + 0.01f);
  }
}

TEST(Viewport, OutputPixelsMapBackToDesignPointsAndLetterboxToNothing) {
  const platform::Viewport v = fit_design(576, 1024, 1000, 1024);  // bars 212 wide
  struct Case {
    float px, py;
    bool inside;
    float x, y;
  };
  const Case cases[] = {
      {212, 0, true, 0, 0},
      {500, 512, true, 288, 512},
      {787.9f, 1023.9f, true, 575.9f, 1023.9f},
      {211.9f, 500, false, 0, 0},
      {788, 500, false, 0, 0},
      {500, 1024, false, 0, 0},
      {500, -1, false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto p = v.to_design(c.px, c.py);
    ASSERT_EQ(p.has_value(), c.inside) << c.px << "," << c.py;
    if (p) {
      EXPECT_NEAR(p->x, c.x, 0.01f);
      EXPECT_NEAR(p->y, c.y, 0.01f);
    }
  }
  // A design rect and the point mapped back agree.
  const scene::Rect r = v.to_output({61, 100, 86, 86});
  const auto centre = v.to_design(r.x + r.w / 2, r.y + r.h / 2);
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->x, 104, 0.01f);
  EXPECT_NEAR(centre->y, 143, 0.01f);
}

TEST(Viewport, AMinimisedWindowKeepsAUsableScale) {
  const platform::Viewport v = fit_design(576, 1024, 0, 0);
  EXPECT_GT(v.scale, 0);
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}
