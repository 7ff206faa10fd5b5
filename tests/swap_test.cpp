#include <gtest/gtest.h>

#include "tool_steps.h"

namespace {

using nlohmann::json;

// From the second choice: the mode ends at 2.2 s, the payment and the
// merge pass come at 2.7 s.
constexpr double kModeEnd = 2.2;
constexpr double kExamined = 2.7;
constexpr double kCountDown = 0.85;

// Lane 1: 16A 8A; lane 3: 8A 4A 2A 16A.
SaveSpec swap_board(std::int64_t diamonds, int multiplier = 1) {
  SaveSpec s;
  s.board[0] = {5, 4, 0, 0, 0, 0, 0};
  s.board[2] = {4, 3, 2, 5, 0, 0, 0};
  s.diamonds = diamonds;
  s.multiplier = multiplier;
  return s;
}

TEST(Swap, TheExchangeRunsOnItsTimesAndTheMovedBlockMerges) {
  Harness h;
  start_game(h, swap_board(1000));
  h.tap("btn_swap");
  h.tap("btn_1_1");
  EXPECT_TRUE(h.shown("Sprite_swap_1st"));
  EXPECT_FLOAT_EQ(x_of(h, "Sprite_swap_1st"), 61 + 43);
  EXPECT_FLOAT_EQ(y_of(h, "Sprite_swap_1st"), 80 + 43);
  h.tap("btn_3_3");  // the 2A comes over the 16A's twin in lane 3
  EXPECT_TRUE(h.shown("Sprite_swap_2nd"));
  EXPECT_FLOAT_EQ(x_of(h, "Sprite_swap_2nd"), 245 + 43);
  EXPECT_FLOAT_EQ(y_of(h, "Sprite_swap_2nd"), 264 + 43);
  json f = fields(h);
  EXPECT_EQ(f["swap_button1"], "btn_1_1");
  EXPECT_EQ(f["swap_button2"], "btn_3_3");
  EXPECT_TRUE(f["Timer_swap"].get<bool>());
  sounds(h);

  h.advance(0.99);
  EXPECT_FLOAT_EQ(scale_of(h, "btn_1_1"), 1);
  h.advance(0.51);  // 1.5 s: half way through the eased shrink
  EXPECT_NEAR(scale_of(h, "btn_1_1"), 1 - 0.99 * 0.25, 1e-3);
  EXPECT_NEAR(scale_of(h, "btn_3_3"), 1 - 0.99 * 0.25, 1e-3);
  EXPECT_EQ(sounds(h), json::array({"swap_zoomout"}));
  h.advance(0.49);  // 1.99 s
  EXPECT_EQ(cell(h, 1, 1), 5);
  h.advance(0.02);  // 2.01 s: exchanged and growing
  EXPECT_EQ(cell(h, 1, 1), 2);
  EXPECT_EQ(cell(h, 3, 3), 5);
  EXPECT_EQ(h.text("lbl_1_1"), "2A");
  EXPECT_EQ(h.text("lbl_3_3"), "16A");
  EXPECT_LT(scale_of(h, "btn_3_3"), 0.1);
  EXPECT_EQ(sounds(h), json::array({"swap_zoomin"}));

  h.advance(kModeEnd - 2.01 - 0.01);
  EXPECT_EQ(fields(h)["btn_swap_pressed"], 1);
  h.advance(0.02);  // 2.21 s: the mode is over, the lanes are shown but off
  f = fields(h);
  EXPECT_EQ(f["btn_swap_pressed"], 0);
  EXPECT_EQ(f["swap_button1"], "");
  EXPECT_EQ(f["swap_lane1"], 1);  // kept for the examination
  EXPECT_EQ(f["swap_row2"], 3);
  EXPECT_TRUE(f["Timer_swap2"].get<bool>());
  EXPECT_FLOAT_EQ(scale_of(h, "btn_3_3"), 1);
  EXPECT_FALSE(h.shown("Node_swap"));
  EXPECT_FLOAT_EQ(x_of(h, "Sprite_swap_1st"), -300);
  EXPECT_FLOAT_EQ(x_of(h, "Sprite_swap_2nd"), -300);
  EXPECT_FALSE(h.node("Sprite_swap_2nd")["visible"].get<bool>());
  EXPECT_TRUE(h.shown("btn_lane1"));
  EXPECT_EQ(h.tap("btn_lane1")["ignored"], "disabled");

  h.advance(kExamined - kModeEnd - 0.02);  // 2.69 s
  // The game took the price with the exchange; the counter shows it from here.
  EXPECT_EQ(h.g().myDiamonds, 1000 - 336);
  EXPECT_EQ(h.text("lbl_myDiamonds"), "1.000");
  EXPECT_EQ(cell(h, 3, 4), 5);
  h.advance(0.02);  // 2.71 s: paid and examined at once, without a compaction first
  EXPECT_NE(h.text("lbl_myDiamonds"), "1.000");
  json cues = sounds(h);
  EXPECT_TRUE(played(cues, "coins"));
  EXPECT_TRUE(played(cues, "bip1"));
  EXPECT_EQ(cell(h, 3, 3), 6);
  EXPECT_EQ(cell(h, 3, 4), 0);
  EXPECT_FALSE(enabled(h, "btn_lane1"));
  h.advance(2);
  EXPECT_TRUE(enabled(h, "btn_lane1"));
  EXPECT_EQ(h.g().myDiamonds, 1000 - 336);
  EXPECT_EQ(h.g().score, 1 + 32);
}

// How many times each of the two blocks' labels is drawn.
std::pair<int, int> drawn(Harness& h, const std::string& a, const std::string& b) {
  std::pair<int, int> n{0, 0};
  for (const scene::DrawItem& d : h.app().scene().draw()) {
    if (d.kind != scene::DrawItem::Kind::Text) continue;
    n.first += d.text == a ? 1 : 0;
    n.second += d.text == b ? 1 : 0;
  }
  return n;
}

TEST(Swap, EachBlockIsDrawnOnceOnItsWay) {
  Harness h;
  start_game(h, swap_board(1000));
  h.tap("btn_swap");
  h.tap("btn_1_1");
  const std::pair<int, int> at_rest = drawn(h, "16A", "2A");
  h.tap("btn_3_3");
  h.advance(1.0);
  for (int frame = 0; frame < 72; ++frame) {
    h.advance(1.0 / 60);
    EXPECT_EQ(drawn(h, "16A", "2A"), at_rest) << "in frame " << frame;
  }
}

TEST(Swap, TwoEqualBlocksAreExchangedAnimatedPaidAndBothExamined) {
  Harness h;
  SaveSpec save;
  save.diamonds = 1000;
  // Two 4A, each saved beside a twin that no pass has looked at yet.
  save.board[0] = {3, 3, 0, 0, 0, 0, 0};
  save.board[3] = {3, 0, 0, 0, 0, 0, 0};
  save.board[4] = {3, 0, 0, 0, 0, 0, 0};
  start_game(h, save);
  h.tap("btn_swap");
  h.tap("btn_1_1");
  h.tap("btn_4_1");
  sounds(h);
  h.advance(1.5);
  EXPECT_LT(scale_of(h, "btn_4_1"), 1);
  h.advance(kExamined - 1.5 + 0.01);
  json cues = sounds(h);
  EXPECT_TRUE(played(cues, "swap_zoomout"));
  EXPECT_TRUE(played(cues, "swap_zoomin"));
  EXPECT_TRUE(played(cues, "bip1"));
  EXPECT_TRUE(played(cues, "bip2"));
  EXPECT_EQ(cell(h, 1, 1), 4);
  EXPECT_EQ(cell(h, 4, 1), 4);
  h.advance(2);
  EXPECT_EQ(h.g().myDiamonds, 1000 - 336);
}

TEST(Swap, TheSecondChosenCellIsExaminedFirst) {
  Harness h;
  SaveSpec save;
  save.diamonds = 1000;
  save.board[0] = {3, 0, 0, 0, 0, 0, 0};
  save.board[1] = {3, 0, 0, 0, 0, 0, 0};
  save.board[2] = {3, 0, 0, 0, 0, 0, 0};
  start_game(h, save);
  h.tap("btn_swap");
  h.tap("btn_1_1");
  h.tap("btn_3_1");
  h.advance(kExamined + 0.01);
  // Lane 3 took the middle 4A before lane 1 was looked at.
  EXPECT_EQ(cell(h, 3, 1), 4);
  EXPECT_EQ(cell(h, 2, 1), 0);
  EXPECT_EQ(cell(h, 1, 1), 3);
}

TEST(Swap, TappingTheFirstChoiceAgainWithdrawsIt) {
  Harness h;
  start_game(h, swap_board(1000));
  h.tap("btn_swap");
  h.tap("btn_1_1");
  h.tap("btn_1_1");
  json f = fields(h);
  EXPECT_EQ(f["swap_button1"], "");
  EXPECT_EQ(f["swap_lane1"], 0);
  EXPECT_EQ(f["swap_row1"], 0);
  EXPECT_FALSE(h.shown("Sprite_swap_1st"));
  EXPECT_FLOAT_EQ(x_of(h, "Sprite_swap_1st"), -300);
  EXPECT_FALSE(f["Timer_swap"].get<bool>());
  h.tap("btn_3_2");  // the next filled cell is the first choice
  h.tap("btn_1_1");  // and the withdrawn one may be the second
  f = fields(h);
  EXPECT_EQ(f["swap_button1"], "btn_3_2");
  EXPECT_EQ(f["swap_button2"], "btn_1_1");
  h.advance(kExamined + kCountDown);
  EXPECT_EQ(cell(h, 3, 2), 5);
  EXPECT_EQ(cell(h, 1, 1), 3);
  EXPECT_EQ(cell(h, 1, 2), 4);
}

TEST(Swap, EmptyCellsAndTapsAfterTheSecondChoiceAreIgnored) {
  Harness h;
  start_game(h, swap_board(1000));
  h.tap("btn_swap");
  h.tap("btn_2_1");  // empty
  EXPECT_EQ(fields(h)["swap_button1"], "");
  h.tap("btn_1_1");
  h.tap("btn_1_2");
  h.tap("btn_3_1");
  h.tap("btn_1_1");
  json f = fields(h);
  EXPECT_EQ(f["swap_button1"], "btn_1_1");
  EXPECT_EQ(f["swap_button2"], "btn_1_2");
  h.advance(kExamined + kCountDown);
  EXPECT_EQ(cell(h, 1, 1), 4);
  EXPECT_EQ(cell(h, 1, 2), 5);
  EXPECT_EQ(cell(h, 3, 1), 4);
}

TEST(Swap, BackBeforeTheSecondChoiceLeavesFreeOfCharge) {
  Harness h;
  start_game(h, swap_board(1000));
  h.tap("btn_swap");
  h.tap("btn_1_1");
  h.tap("btn_swap_back");
  EXPECT_EQ(sounds(h), json::array({"HammerSwap", "click"}));
  EXPECT_EQ(fields(h)["btn_swap_pressed"], 0);
  EXPECT_FALSE(h.shown("Node_swap"));
  EXPECT_FLOAT_EQ(x_of(h, "Sprite_swap_1st"), -300);
  EXPECT_TRUE(h.shown("btn_lane1"));
  EXPECT_TRUE(enabled(h, "btn_lane1"));
  h.tap("btn_1_2");
  h.advance(4);
  EXPECT_EQ(board_of(h), swap_board(0).board);
  EXPECT_EQ(h.g().myDiamonds, 1000);
}

TEST(Swap, TheBackButtonIsGoneFromTheSecondChoiceOn) {
  Harness h;
  start_game(h, swap_board(1000));
  h.tap("btn_swap");
  h.tap("btn_1_1");
  h.tap("btn_3_2");
  EXPECT_EQ(h.tap("btn_swap_back")["ignored"], "hidden");
  h.advance(kExamined + kCountDown + 1);
  EXPECT_EQ(cell(h, 1, 1), 3);
  EXPECT_EQ(cell(h, 3, 2), 5);
  EXPECT_EQ(h.g().myDiamonds, 1000 - 336);
  h.tap("btn_swap");  // the next swap has its way back again
  EXPECT_TRUE(h.shown("btn_swap_back"));
}

TEST(Swap, NoOtherToolStartsDuringTheModeOrTheExchange) {
  Harness h;
  start_game(h, swap_board(1000));
  h.tap("btn_swap");
  sounds(h);
  h.tap("btn_hammer");
  EXPECT_TRUE(sounds(h).empty());
  EXPECT_EQ(fields(h)["btn_hammer_pressed"], 0);
  h.tap("btn_1_1");
  h.tap("btn_3_1");
  h.advance(kModeEnd + 0.1);  // between the mode's end and the examination
  sounds(h);
  h.tap("btn_hammer");
  h.tap("btn_swap");
  EXPECT_TRUE(sounds(h).empty());
  EXPECT_FALSE(h.shown("Node_hammer"));
  EXPECT_FALSE(h.shown("Node_swap"));
}

}  // namespace
