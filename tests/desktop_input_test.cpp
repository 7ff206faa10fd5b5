#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

int items(Harness& h) {
  return static_cast<int>(h.app().draw().size());
}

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

TEST(DesktopInput, TheButtonUnderTheMouseGetsAVeilThatFollowsIt) {
  Harness h;
  start_game(h, SaveSpec{});
  const int plain = items(h);
  const scene::Rect menu = h.app().scene().lookup("btn_menu").node->world_rect();
  h.app().hover(scene::Vec2{menu.x + 5, menu.y + 5});
  scene::DrawList list = h.app().draw();
  ASSERT_EQ(static_cast<int>(list.size()), plain + 1);
  EXPECT_EQ(list.back().kind, scene::DrawItem::Kind::Box);
  EXPECT_FLOAT_EQ(list.back().rect.x, menu.x);
  EXPECT_FLOAT_EQ(list.back().rect.w, menu.w);
  EXPECT_LT(list.back().color.a, 64);
  // A panel that opens over it takes the veil away.
  h.tap("btn_menu");
  const scene::Rect back = h.app().scene().lookup("btn_settings_back").node->world_rect();
  EXPECT_EQ(h.app().draw().size(), h.app().scene().draw().size());
  h.app().hover(scene::Vec2{back.x + 5, back.y + 5});
  EXPECT_FLOAT_EQ(h.app().draw().back().rect.y, back.y);
  h.app().hover(std::nullopt);
  h.tap("btn_settings_back");
  EXPECT_EQ(items(h), plain);
}

}  // namespace
