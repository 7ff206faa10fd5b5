#include "platform/sdl/viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scene/node.h"
#include "scene/shape.h"

using platform::fit_output;

TEST(Viewport, TheDesignSpaceGrowsWithTheScreensShapeUpTo1250) {
  struct Case {
    float out_w, out_h;
    scene::Insets safe;
    float scale, x, y, height;
  };
  const float phone = 390.0f / 576;
  const Case cases[] = {
      {576, 1024, {}, 1.0f, 0, 0, 1024},         // the design's own shape
      {540, 960, {}, 0.9375f, 0, 0, 1024},       // the window, same shape
      {1080, 1920, {}, 1.875f, 0, 0, 1024},      // high density
      {576, 1200, {}, 1.0f, 0, 0, 1200},         // taller: taller design
      {390, 844, {}, phone, 0, 0, 844 / phone},  // a phone, 9:19.5
      {576, 1400, {}, 1.0f, 0, 75, 1250},        // taller than 9:21: backdrop above and below
      {1000, 1024, {}, 1.0f, 212, 0, 1024},      // wide: the game centred
      {1920, 1080, {}, 1080.0f / 1024, (1920 - 576 * (1080.0f / 1024)) / 2, 0, 1024},
      // Insets keep the design space inside the safe area.
      {390, 844, {0, 47, 0, 34}, phone, 0, 47, (844 - 81) / phone},
      {576, 1024, {0, 24, 0, 24}, 976.0f / 1024, (576 - 576 * 976.0f / 1024) / 2, 24, 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.out_w) + "x" + std::to_string(c.out_h));
    const scene::ScreenFit f = scene::fit_screen(c.out_w, c.out_h, c.safe);
    EXPECT_FLOAT_EQ(f.scale, c.scale);
    EXPECT_NEAR(f.origin.x, c.x, 1e-3);
    EXPECT_NEAR(f.origin.y, c.y, 1e-3);
    EXPECT_NEAR(f.shape.height, c.height, 1e-3);
    // The screen in design units holds the design space and is the whole output.
    const scene::Rect& s = f.shape.screen;
    EXPECT_LE(s.x, 0);
    EXPECT_LE(s.y, 0);
    EXPECT_GE(s.x + s.w, 576 - 1e-3);
    EXPECT_GE(s.y + s.h, f.shape.height - 1e-3);
    EXPECT_NEAR(s.w * f.scale, c.out_w, 1e-2);
    EXPECT_NEAR(s.h * f.scale, c.out_h, 1e-2);
    EXPECT_NEAR(-s.y * f.scale, c.y, 1e-2);
  }
}

TEST(Viewport, OutputPixelsMapBackToDesignPointsAndTheRestToNothing) {
  const platform::Viewport v = fit_output(1000, 1024);  // the game 576 wide in the middle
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
  // A taller window takes taps all the way down its taller design space.
  const platform::Viewport tall = fit_output(576, 1200);
  EXPECT_TRUE(tall.to_design(10, 1199));
  EXPECT_EQ(tall.design_h, 1200);
}

TEST(Viewport, AMinimisedWindowKeepsAUsableScale) {
  const platform::Viewport v = fit_output(0, 0);
  EXPECT_GT(v.scale, 0);
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  EXPECT_EQ(v.shape, scene::Shape{});
}

// Pinned boxes on a phone 200 units taller than the design, whose screen
// reaches 30 units above it and 20 to each side.
TEST(Pins, EdgesGoWhereTheirPinsSayAndUnpinnedOnesFollowTheParent) {
  scene::Shape shape;
  shape.height = 1224;
  shape.screen = {-20, -30, 616, 1284};
  using scene::Pin;
  struct Case {
    const char* what;
    scene::Rect built;
    scene::Pins pins;
    scene::Vec2 moved;
    scene::Rect placed;
  };
  const Case cases[] = {
      {"a backdrop", {0, 0, 576, 1024}, scene::Pins::whole_screen(), {}, {-20, -30, 616, 1284}},
      {"a shade in a moved panel",
       {0, 0, 576, 1024},
       scene::Pins::whole_screen(),
       {0, 100},
       {-20, -30, 616, 1284}},
      {"the board", {0, 140, 576, 760}, scene::Pins::with_middle(), {}, {0, 240, 576, 760}},
      {"a tool", {24, 890, 100, 108}, scene::Pins::with_bottom(), {}, {24, 1090, 100, 108}},
      {"unpinned", {24, 890, 100, 108}, {}, {5, 100}, {29, 990, 100, 108}},
      {"over the top bar",
       {0, 0, 576, 202},
       {Pin::Screen, Pin::Screen, Pin::Screen, Pin::Middle, false},
       {0, 100},
       {-20, -30, 616, 332}},
      {"under the board, on the left",
       {0, 870, 238, 154},
       {Pin::Screen, Pin::Middle, Pin::Design, Pin::Screen, false},
       {0, 100},
       {-20, 970, 258, 284}},
      {"only the bottom pinned",
       {0, 0, 100, 50},
       {Pin::None, Pin::None, Pin::None, Pin::Bottom, false},
       {},
       {0, 200, 100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const scene::Rect r = shape.place(c.built, c.pins, c.moved);
    EXPECT_FLOAT_EQ(r.x, c.placed.x);
    EXPECT_FLOAT_EQ(r.y, c.placed.y);
    EXPECT_FLOAT_EQ(r.w, c.placed.w);
    EXPECT_FLOAT_EQ(r.h, c.placed.h);
  }
}

// A panel moves with the middle and takes the whole screen's taps; its shade
// covers the screen; a shape back to the design's own puts all as built.
TEST(Pins, FittingATreeMovesPanelsAndTheirShadesAndUndoesItself) {
  scene::Node root("root");
  auto panel = scene::make_group("panel", {0, 0}, {576, 1024});
  panel->modal = true;
  panel->pins = scene::Pins::panel();
  auto shade = scene::make_group("shade", {0, 0}, {576, 1024});
  shade->pins = scene::Pins::whole_screen();
  scene::Node* s = panel->add(std::move(shade));
  scene::Node* button = panel->add(scene::make_button("button", {100, 500}, {200, 80}));
  scene::Node* p = root.add(std::move(panel));

  scene::Shape tall;
  tall.height = 1224;
  tall.screen = {0, -30, 576, 1284};
  root.fit(tall);
  EXPECT_FLOAT_EQ(button->world_rect().y, 600);
  EXPECT_FLOAT_EQ(button->pos.y, 500);
  const scene::Rect shade_box = s->world_rect();
  EXPECT_FLOAT_EQ(shade_box.y, -30);
  EXPECT_FLOAT_EQ(shade_box.h, 1284);
  const scene::Rect taps = p->hit_rect();
  EXPECT_FLOAT_EQ(taps.y, -30);
  EXPECT_FLOAT_EQ(taps.h, 1284);
  scene::Node* blocker = nullptr;
  EXPECT_EQ(root.hit({10, 1200}, blocker), nullptr);
  EXPECT_EQ(blocker, p);
  blocker = nullptr;
  EXPECT_EQ(root.hit({150, 620}, blocker), button);

  root.fit(scene::Shape{});
  EXPECT_FLOAT_EQ(button->world_rect().y, 500);
  EXPECT_FLOAT_EQ(s->world_rect().h, 1024);
  EXPECT_FLOAT_EQ(p->hit_rect().h, 1024);
}

// Between changes of shape only what joined the tree is fitted; a box that
// moves keeps what its pins gave it, and a modal panel still takes every
// tap on the screen wherever it has slid to.
TEST(Pins, WhatJoinsLaterIsFittedAndWhatMovesKeepsItsPins) {
  scene::Node root("root");
  scene::Node* still = root.add(scene::make_group("still", {0, 0}, {576, 1024}));
  scene::Shape tall;
  tall.height = 1224;
  tall.screen = {0, -30, 576, 1284};
  root.fit(tall);

  auto panel = scene::make_group("panel", {0, 0}, {576, 1024});
  panel->modal = true;
  panel->pins = scene::Pins::panel();
  scene::Node* button = panel->add(scene::make_button("button", {100, 500}, {200, 80}));
  scene::Node* p = still->add(std::move(panel));
  root.fit_joined(tall);
  EXPECT_FLOAT_EQ(button->world_rect().y, 600);

  p->pos.y = 300;
  for (int i = 0; i < 3; ++i) root.fit_joined(tall);
  EXPECT_FLOAT_EQ(button->world_rect().y, 900);
  EXPECT_FLOAT_EQ(p->hit_rect().y, -30);
  EXPECT_FLOAT_EQ(p->hit_rect().h, 1284);
  scene::Node* blocker = nullptr;
  EXPECT_EQ(root.hit({10, 0}, blocker), nullptr);
  EXPECT_EQ(blocker, p);

  // Moved out of the panel, the button no longer goes with the middle.
  root.add(p->detach(button));
  root.fit_joined(tall);
  EXPECT_FLOAT_EQ(button->world_rect().y, 500);

  root.fit(scene::Shape{});
  EXPECT_FLOAT_EQ(p->hit_rect().h, 1024);
}
