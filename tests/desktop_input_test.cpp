#include <gtest/gtest.h>

#include <vector>

#include "game_fixture.h"
#include "shell/panel_motion.h"

namespace {

TEST(DesktopInput, ANamedPressShootsLikeAFingerOnTheLane) {
  Harness h;
  start_game(h, SaveSpec{});
  EXPECT_TRUE(h.app().press_named("btn_lane2"));
  h.advance(1);
  EXPECT_NE(cell(h, 2, 1), 0);
  EXPECT_EQ(h.state()["sounds"][0], "bip0");
}

TEST(DesktopInput, ANamedPressIsRefusedWhereAFingerWouldBe) {
  Harness h;
  SaveSpec save;
  save.diamonds = 1000;
  start_game(h, save);
  // Disabled at the screen's start.
  EXPECT_FALSE(h.app().press_named("btn_undo"));
  // Under the open settings menu.
  h.tap("btn_menu");
  EXPECT_FALSE(h.app().press_named("btn_lane1"));
  EXPECT_FALSE(h.app().press_named("btn_hammer"));
  h.tap("btn_settings_back");
  EXPECT_TRUE(h.app().press_named("btn_hammer"));
  EXPECT_TRUE(h.shown("Node_hammer"));
  // Hidden in hammer mode; unknown names and labels do nothing.
  EXPECT_FALSE(h.app().press_named("btn_lane1"));
  EXPECT_FALSE(h.app().press_named("no_such_button"));
  EXPECT_FALSE(h.app().press_named("lbl_score"));
}

// The light veils of a drawing: white boxes between faint and see-through.
std::vector<scene::Rect> veils(const scene::DrawList& list) {
  std::vector<scene::Rect> out;
  for (const scene::DrawItem& d : list) {
    const bool white = d.color.r == 255 && d.color.g == 255 && d.color.b == 255;
    if (d.kind == scene::DrawItem::Kind::Box && white && d.color.a >= 30 && d.color.a <= 40)
      out.push_back(d.rect);
  }
  return out;
}

TEST(DesktopInput, TheButtonUnderTheMouseGetsAVeilThatFollowsIt) {
  Harness h;
  start_game(h, SaveSpec{});
  EXPECT_TRUE(veils(h.app().draw()).empty());
  const scene::Rect menu = h.app().scene().lookup("btn_menu").node->world_rect();
  h.app().hover(scene::Vec2{menu.x + 5, menu.y + 5});
  std::vector<scene::Rect> lit = veils(h.app().draw());
  ASSERT_EQ(lit.size(), 1u);
  EXPECT_FLOAT_EQ(lit[0].x, menu.x);
  EXPECT_FLOAT_EQ(lit[0].w, menu.w);
  // Over the board the veil lies on the lane a tap would shoot into.
  const scene::Rect lane = h.app().scene().lookup("btn_lane3").node->world_rect();
  h.app().hover(scene::Vec2{lane.x + 40, lane.y + 300});
  lit = veils(h.app().draw());
  ASSERT_EQ(lit.size(), 1u);
  EXPECT_FLOAT_EQ(lit[0].x, lane.x);
  // A panel that opens over it takes the veil to what the mouse is now over.
  h.app().hover(scene::Vec2{menu.x + 5, menu.y + 5});
  h.tap("btn_menu");
  EXPECT_TRUE(veils(h.app().draw()).empty());
  h.advance(shell::PanelMotion::kOpen);
  const scene::Rect back = h.app().scene().lookup("btn_settings_back").node->world_rect();
  h.app().hover(scene::Vec2{back.x + 5, back.y + 5});
  lit = veils(h.app().draw());
  ASSERT_EQ(lit.size(), 1u);
  EXPECT_FLOAT_EQ(lit[0].y, back.y);
  h.app().hover(std::nullopt);
  EXPECT_TRUE(veils(h.app().draw()).empty());
}

}  // namespace
