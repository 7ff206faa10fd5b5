#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/catalogue.h"
#include "data/comma_sep.h"
#include "game_fixture.h"
#include "rewards/wallet.h"
#include "shell/home_screen.h"

namespace {

rewards::Wallet& wallet(Harness& h) {
  return dynamic_cast<rewards::Wallet&>(*home(h).wallet);
}

// The texts of the labelled faces the merge effects show now.
std::vector<std::string> face_labels(Harness& h) {
  std::vector<std::string> out;
  for (const auto& face : home(h).frame->require("Node_mergeEffects")->children())
    for (const auto& child : face->children())
      if (child->kind() == scene::NodeKind::Label && face->visible) out.push_back(child->text);
  return out;
}

int copies(Harness& h) {
  return static_cast<int>(home(h).frame->require("node_anim_instances")->children().size());
}

TEST(Motion, EveryMergingCopyIsCarriedByAFaceWithItsLabelAndTheKeeperShowsTheResult) {
  Harness h;
  SaveSpec save;
  save.board[0] = {4, 0, 0, 0, 0, 0, 0};  // an "8A" in lane 1; another is shot under it
  start_game(h, save, 2);
  h.tap("btn_lane1");
  // The shot travels as a solid face with its label.
  h.advance(0.05);
  EXPECT_EQ(face_labels(h), std::vector<std::string>{"8A"});
  h.advance(0.1 + 0.15 + 0.001);  // the slide, then pause2: the pass has run
  ASSERT_GT(copies(h), 0);
  const std::string merging = data::Dict_numbers().label(4);
  // The keeper and the absorbed block, both still the blocks that merge.
  std::vector<std::string> labels = face_labels(h);
  ASSERT_EQ(labels.size(), 2U);
  for (const std::string& l : labels) EXPECT_EQ(l, merging);
  // Within a few frames of the merge's tone the keeper pops with the result
  // and what it scored rises from it, while the rules' slides go on.
  h.advance(0.07);
  EXPECT_GT(copies(h), 0);
  labels = face_labels(h);
  const std::string result = data::Dict_numbers().label(5);
  EXPECT_NE(std::find(labels.begin(), labels.end(), result), labels.end());
  EXPECT_EQ(std::find(labels.begin(), labels.end(), merging), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "+16"), labels.end());
  h.advance(0.14);
  EXPECT_EQ(copies(h), 0);
  h.advance(0.5);
  EXPECT_TRUE(face_labels(h).empty());
  EXPECT_EQ(cell(h, 1, 1), 5);
}

// A merge whose rules' slide comes from elsewhere than the block absorbed
// (`front` enters from the left, `right` from below); "8A" blocks merge.
struct OutlineCase {
  const char* what;
  std::vector<std::pair<int, int>> blocks;  // lane, row of each "8A" on the board
  int lane;                                 // where an "8A" is shot
  std::vector<std::pair<int, int>> merging;
};

class OutlinesTravel : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(OutlinesTravel, OnlyOverTheBlocksThatMerge) {
  const OutlineCase& c = GetParam();
  Harness h;
  SaveSpec save;
  for (auto [lane, row] : c.blocks) save.board[lane - 1][row - 1] = 4;
  if (save.board[1][0] == 0) save.board[1][0] = 3;  // a bystander in lane 2
  start_game(h, save, 2);
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
  for (auto [lane, row] : c.merging) {
    const scene::Rect r =
        home(h)
            .frame->require("btn_" + std::to_string(lane) + "_" + std::to_string(row))
            ->world_rect();
    left = std::min(left, r.x);
    top = std::min(top, r.y);
    right = std::max(right, r.x + r.w);
    bottom = std::max(bottom, r.y + r.h);
  }
  h.tap("btn_lane" + std::to_string(c.lane));
  for (int i = 0; i < 60 && copies(h) == 0; ++i) h.advance(1.0 / 60);  // until the pass
  ASSERT_GT(copies(h), 0);
  int outlines = 0;
  for (int frame = 0; frame < 12; ++frame) {
    for (const scene::DrawItem& d : h.app().scene().draw()) {
      if (d.picture != "block_ring") continue;
      ++outlines;
      const scene::Vec2 m = d.rect.centre();
      EXPECT_TRUE(m.x >= left && m.x <= right && m.y >= top && m.y <= bottom)
          << "an outline at " << m.x << "," << m.y << " in frame " << frame;
    }
    h.advance(1.0 / 60);
  }
  EXPECT_GT(outlines, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Merges, OutlinesTravel,
    ::testing::Values(OutlineCase{"FrontInLaneOne", {{1, 1}}, 1, {{1, 1}, {1, 2}}},
                      OutlineCase{"FrontBesideABlock", {{3, 1}}, 3, {{3, 1}, {3, 2}}},
                      OutlineCase{"RightOverNothingBelow", {{2, 1}}, 1, {{1, 1}, {2, 1}}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Motion, OnlyARefusedShotShakesItsLane) {
  Harness h;
  SaveSpec save;
  save.board[0] = {2, 3, 4, 5, 6, 7, 3};  // full, and its bottom block is not the next one
  start_game(h, save, 0);
  const double rest1 = h.node("Lane_column1")["x"];
  const double rest2 = h.node("Lane_column2")["x"];
  const scene::Rect top = h.app().scene().lookup("btn_1_1").node->world_rect();
  const std::string top_label = data::Dict_numbers().label(2);
  // Where the top block's label is drawn, once each.
  auto drawn_at = [&] {
    std::vector<float> xs;
    for (const scene::DrawItem& d : h.app().draw())
      if (d.kind == scene::DrawItem::Kind::Text && d.text == top_label &&
          std::abs(d.rect.y - top.y) < 1)
        xs.push_back(d.rect.x);
    return xs;
  };
  h.tap("btn_lane1");
  h.advance(0.1);
  EXPECT_NE(h.node("Lane_column1")["x"].get<double>(), rest1);
  // The blocks shake with it, each drawn once, while their views stay put.
  EXPECT_EQ(h.node("btn_1_1")["x"].get<double>(), top.x);
  std::vector<float> xs = drawn_at();
  ASSERT_EQ(xs.size(), 1u);
  EXPECT_NE(xs[0], top.x);
  h.advance(0.3);
  EXPECT_EQ(h.node("Lane_column1")["x"].get<double>(), rest1);
  xs = drawn_at();
  ASSERT_EQ(xs.size(), 1u);
  EXPECT_FLOAT_EQ(xs[0], top.x);
  h.tap("btn_lane2");
  for (int i = 0; i < 12; ++i) {
    h.advance(0.05);
    EXPECT_EQ(h.node("Lane_column2")["x"].get<double>(), rest2);
    EXPECT_EQ(h.node("Lane_column1")["x"].get<double>(), rest1);
  }
}

// Gains of every kind of count: shown at once and held, counted one by one,
// long enough to pass the window the gems land in.
class GemsLandWithinTheCount : public ::testing::TestWithParam<int> {};

// The number the counter draws: one text in the counter's box.
std::int64_t drawn_balance(Harness& h) {
  const scene::Rect box = h.app().scene().lookup("lbl_myDiamonds").node->world_rect();
  std::vector<std::int64_t> found;
  for (const scene::DrawItem& d : h.app().draw()) {
    const float cx = d.rect.x + d.rect.w / 2;
    const float cy = d.rect.y + d.rect.h / 2;
    if (d.kind != scene::DrawItem::Kind::Text || std::abs(cx - (box.x + box.w / 2)) > 2 ||
        std::abs(cy - (box.y + box.h / 2)) > 2)
      continue;
    std::string digits;
    for (char ch : d.text)
      if (ch != '.') digits += ch;
    found.push_back(std::stoll(digits));
  }
  EXPECT_EQ(found.size(), 1u);
  return found.empty() ? -1 : found[0];
}

TEST_P(GemsLandWithinTheCount, AndTheCountStillEndsAtTheBalance) {
  Harness h;
  SaveSpec save;
  save.diamonds = 1000;
  start_game(h, save);
  rewards::Wallet& w = wallet(h);
  const int gain = GetParam();
  h.g().myDiamonds += gain;
  w.increment_myDiamonds(gain, {288, 500});
  const int landed_before = w.gems().landed();
  EXPECT_GT(w.gems().in_flight(), 0);
  bool all_landed_while_counting = false;
  // The drawn number waits for the first gem, then rises only as gems land.
  std::int64_t drawn = drawn_balance(h);
  EXPECT_EQ(drawn, 1000);
  int landed = w.gems().landed();
  while (w.counting()) {
    h.advance(1.0 / 60);
    if (w.gems().in_flight() == 0) all_landed_while_counting = true;
    const std::int64_t now = drawn_balance(h);
    if (w.gems().landed() == landed) {
      EXPECT_EQ(now, drawn);
    } else {
      EXPECT_GT(now, drawn);
    }
    drawn = now;
    landed = w.gems().landed();
  }
  EXPECT_EQ(drawn_balance(h), 1000 + gain);
  EXPECT_TRUE(all_landed_while_counting);
  EXPECT_GT(w.gems().landed(), landed_before);
  EXPECT_EQ(h.g().myDiamonds, 1000 + gain);
  EXPECT_EQ(h.text("lbl_myDiamonds"), data::comma_sep(1000 + gain));
}

INSTANTIATE_TEST_SUITE_P(Gains, GemsLandWithinTheCount, ::testing::Values(1, 4, 49, 50, 100, 299));

TEST(Motion, TheGiftsClaimSendsItsGems) {
  Harness h;
  SaveSpec save;
  save.day = 4;
  start_game(h, save);
  h.calendar().set({.year = 2027, .month = 3, .day = 5});
  h.tap("btn_dailyGift");
  h.advance(0.75);
  h.tap("btn_DG");
  h.advance(1.2);
  h.tap("Button_DG_claim");
  EXPECT_GT(wallet(h).gems().in_flight(), 0);
}

TEST(Motion, APriceTheBalanceCannotPayShowsInTheWarningColour) {
  Harness h;
  SaveSpec save;
  save.diamonds = 330;  // the hammer (321) yes, the swap (336) no
  start_game(h, save);
  const scene::Color hammer = home(h).root->require("lbl_cost_hammer")->text_color;
  const scene::Color swap = home(h).root->require("lbl_cost_swap")->text_color;
  EXPECT_NE(hammer, swap);
  // The swap stays tappable: its tap shows the hint.
  h.tap("btn_swap");
  EXPECT_TRUE(h.shown("Node_communication"));
  h.g().myDiamonds += 10;
  wallet(h).increment_myDiamonds(10);
  EXPECT_EQ(home(h).root->require("lbl_cost_swap")->text_color, hammer);
}

}  // namespace
