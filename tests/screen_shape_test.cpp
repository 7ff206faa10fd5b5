#include <gtest/gtest.h>

#include "game_fixture.h"
#include "scene/shape.h"

namespace {

// A 390 x 844 phone: the design space 576 x 1246.5, the extra 222.5 units
// shared above and below the board.
class TallScreen : public testing::Test {
 protected:
  void SetUp() override {
    start_game(h, SaveSpec{});
    h.app().set_shape(scene::fit_screen(390, 844).shape);
    extra = h.app().shape().extra();
    ASSERT_NEAR(extra, 222.5f, 0.1f);
  }
  scene::Rect box(const std::string& name) {
    return h.app().scene().lookup(name).node->world_rect();
  }

  Harness h;
  float extra = 0;
};

TEST_F(TallScreen, TheTopBarStaysTheToolBarGoesDownAndTheBoardSitsBetween) {
  EXPECT_FLOAT_EQ(box("Node_scoreBox").y, 16);
  EXPECT_FLOAT_EQ(box("btn_menu").y, 108);
  EXPECT_FLOAT_EQ(box("btn_hammer").y, 890 + extra);
  EXPECT_FLOAT_EQ(box("Sprite_next").y + box("Sprite_next").h / 2, 942 + extra);
  EXPECT_FLOAT_EQ(box("Node_Frame").y, 140 + extra / 2);
  EXPECT_FLOAT_EQ(box("btn_3_1").y, 220 + extra / 2);
  const scene::Rect backdrop = box("Backdrop");
  EXPECT_FLOAT_EQ(backdrop.y, 0);
  EXPECT_FLOAT_EQ(backdrop.h, 1024 + extra);
  // What the driver reports of a node is its place in its parent, as built.
  EXPECT_EQ(h.node("btn_hammer")["y"], 890);
  EXPECT_EQ(h.node("Node_Frame")["y"], 140);
}

TEST_F(TallScreen, FingersAndNamedTapsLandOnTheButtonsWhereTheyAreDrawn) {
  const nlohmann::json r = h.cmd("finger btn_lane2");
  EXPECT_EQ(r["hit"], "Scn_Home/Node_Frame/btn_lane2");
  h.advance(1);
  EXPECT_NE(cell(h, 2, 1), 0);
  // Where the hammer was on the design's own shape the first lane reaches now.
  EXPECT_EQ(h.app().scene().hit({74, 944})->name(), "btn_lane1");
  EXPECT_EQ(h.app().scene().hit({74, 944 + extra})->name(), "btn_hammer");
}

TEST_F(TallScreen, APanelIsCentredItsShadeCoversTheScreenAndItTakesEveryTap) {
  h.tap("btn_menu");
  ASSERT_TRUE(h.shown("Node_settings"));
  EXPECT_FLOAT_EQ(box("btn_settings_back").y, 734 + extra / 2);
  const scene::Rect shade = box("Node_settings_shade");
  EXPECT_FLOAT_EQ(shade.y, 0);
  EXPECT_FLOAT_EQ(shade.h, 1024 + extra);
  // Under the panel, the top bar and the tool bar take no finger.
  EXPECT_EQ(h.app().scene().hit(box("btn_ranking").centre()), nullptr);
  EXPECT_EQ(h.app().scene().hit(box("btn_hammer").centre()), nullptr);
  h.tap("btn_settings_back");
  EXPECT_FALSE(h.shown("Node_settings"));
}

TEST_F(TallScreen, BackToTheDesignsOwnShapeEverythingIsAsBuilt) {
  h.app().set_shape(scene::Shape{});
  EXPECT_FLOAT_EQ(box("btn_hammer").y, 890);
  EXPECT_FLOAT_EQ(box("Node_Frame").y, 140);
  EXPECT_FLOAT_EQ(box("Backdrop").h, 1024);
}

TEST(WideScreen, TheGameStaysCentredOnABackdropFromEdgeToEdge) {
  Harness h;
  start_game(h, SaveSpec{});
  const scene::ScreenFit fit = scene::fit_screen(1280, 720);
  h.app().set_shape(fit.shape);
  const scene::Rect backdrop = h.app().scene().lookup("Backdrop").node->world_rect();
  EXPECT_FLOAT_EQ(backdrop.x, fit.shape.screen.x);
  EXPECT_FLOAT_EQ(backdrop.w, fit.shape.screen.w);
  EXPECT_LT(backdrop.x, -300);
  EXPECT_FLOAT_EQ(h.app().scene().lookup("btn_hammer").node->world_rect().x, 24);
}

}  // namespace
