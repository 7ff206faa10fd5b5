/*
 * Takes the hammer from its button through the smash, the payment and the turn that follows. A
 * test loads a small board with a chosen number of diamonds, taps the tool and a cell, then steps
 * virtual time to either side of a moment that matters. The tap starts a fixed run of events, and
 * the removed block then leads into the same compaction and merge pass that ends a turn. Other
 * tests tap at the wrong moment and check that the game state, the sounds or the price stay as
 * they should.
 */
#include <gtest/gtest.h>

#include "tool_steps.h"

namespace {

using nlohmann::json;

// From the cell tap: payment at 3.8 s, compaction 0.1 s later, the pass
// 0.15 s after that.
constexpr double kSmashToPayment = 3.8;
// Good for a smash whose pass finds nothing to merge; a merge keeps the turn going longer.
constexpr double kPaymentToTurnEnd = 0.25;
// A deduction of about 320 counts 32 steps of 0.024 s.
constexpr double kCountDown = 0.8;

SaveSpec with_diamonds(std::int64_t diamonds, int multiplier = 1) {
  SaveSpec s;
  // Id n stands for the block 2^(n-1), so 4 is 8A and 3 is 4A.
  s.board[2] = {4, 3, 0, 0, 0, 0, 0};  // lane 3: 8A over 4A
  s.diamonds = diamonds;
  s.multiplier = multiplier;
  return s;
}

TEST(Hammer, TheHintStaysFiveSecondsAfterTheLastRefusedTap) {
  Harness h;
  // 100 diamonds are short of the 321 the hammer costs at multiplier 1, so the tool is refused and
  // the hint appears.
  start_game(h, with_diamonds(100));
  h.tap("btn_hammer");
  h.advance(4);
  EXPECT_TRUE(h.shown("Node_communication"));
  h.tap("btn_swap");  // refused too: the 5 s start again
  EXPECT_EQ(sounds(h), json::array({"HammerSwap", "HammerSwap"}));
  // 8.9 s after the first tap, where a hint timed from that tap would have gone at 5 s. The next
  // step reaches 5.1 s after the second tap.
  h.advance(4.9);
  EXPECT_TRUE(h.shown("Node_communication"));
  h.advance(0.2);
  EXPECT_FALSE(h.shown("Node_communication"));
  EXPECT_EQ(h.g().myDiamonds, 100);
}

TEST(Hammer, TheSmashRunsOnItsTimes) {
  Harness h;
  start_game(h, with_diamonds(1000));
  h.tap("btn_hammer");
  h.tap("btn_3_2");
  // Called for its effect: it takes the sounds so far, so that the next check sees only new ones.
  sounds(h);
  const scene::Vec2 at{245, 172};
  json f = fields(h);
  EXPECT_EQ(f["btn_hammer_pressed"], 0);
  EXPECT_EQ(f["hammer_lane"], 3);
  EXPECT_EQ(f["hammer_row"], 2);
  EXPECT_EQ(f["hammer_button"], "btn_3_2");
  EXPECT_FALSE(h.shown("Sprite_smasheffect1"));
  EXPECT_FALSE(h.shown("Sprite_smasheffect2"));

  h.advance(0.5);  // eased in: a quarter of the way
  // Halfway through the 1 s flight the squared ease gives 0.5 * 0.5 = 0.25. The scale goes from 1
  // towards 0.5, so it is 1 - 0.5 * 0.25 = 0.875, and x is 131 + 119 * 0.25 = 160.75.
  EXPECT_NEAR(scale_of(h, "Sprite_bigHammer"), 0.875, 1e-3);
  EXPECT_NEAR(x_of(h, "Sprite_bigHammer"), 131 + (250 - 131) * 0.25, 1e-2);
  h.advance(0.49);
  EXPECT_FALSE(fields(h)["Timer4"].get<bool>());
  EXPECT_NEAR(scale_of(h, "Sprite_smasheffect1"), 0.01, 0.02);
  h.advance(0.02);  // 1.01 s: the strike
  EXPECT_TRUE(fields(h)["Timer4"].get<bool>());
  EXPECT_FLOAT_EQ(x_of(h, "Sprite_bigHammer"), at.x + 5);
  EXPECT_FLOAT_EQ(y_of(h, "Sprite_bigHammer"), at.y + 20);
  EXPECT_FLOAT_EQ(scale_of(h, "Sprite_bigHammer"), 0.5f);
  EXPECT_FLOAT_EQ(x_of(h, "Sprite_smasheffect1"), at.x + 10);
  EXPECT_FLOAT_EQ(x_of(h, "Sprite_smasheffect2"), at.x + 5);

  // From here the steps land 0.01 s before and after each change, which pins its time without
  // depending on the exact instant.
  h.advance(1.18);  // 2.19 s
  EXPECT_EQ(cell(h, 3, 2), 3);
  h.advance(0.02);  // 2.21 s: the grid is emptied, the view not yet
  EXPECT_EQ(cell(h, 3, 2), 0);
  // The label keeps the old block until the explosion, so the grid and the view disagree on
  // purpose for about 0.6 s.
  EXPECT_EQ(h.text("lbl_3_2"), "4A");
  EXPECT_TRUE(fields(h)["Timer5"].get<bool>());

  h.advance(0.58);  // 2.79 s: flown back and faded out
  EXPECT_TRUE(h.shown("Node_hammer"));
  EXPECT_EQ(h.node("Sprite_bigHammer")["alpha"], 0);
  EXPECT_FLOAT_EQ(x_of(h, "Sprite_bigHammer"), 131);
  EXPECT_FALSE(h.shown("Sprite_explosion1"));
  h.advance(0.02);  // 2.81 s: the explosion
  EXPECT_FALSE(h.shown("Node_hammer"));
  EXPECT_EQ(h.text("lbl_3_2"), "0");
  EXPECT_EQ(h.node("btn_3_2")["alpha"], 0);
  EXPECT_TRUE(h.shown("Sprite_explosion1"));
  EXPECT_FLOAT_EQ(x_of(h, "Sprite_explosion1"), at.x + 43);
  EXPECT_FLOAT_EQ(y_of(h, "Sprite_explosion1"), at.y + 43);
  EXPECT_EQ(sounds(h), json::array({"hammer_explosion"}));
  // The panel is back at rest for the next time.
  EXPECT_FLOAT_EQ(x_of(h, "Sprite_bigHammer"), 131);
  EXPECT_FLOAT_EQ(y_of(h, "Sprite_bigHammer"), 238);
  EXPECT_FLOAT_EQ(scale_of(h, "Sprite_bigHammer"), 1);
  EXPECT_EQ(h.node("Sprite_bigHammer")["alpha"], 1);
  EXPECT_FLOAT_EQ(x_of(h, "Sprite_smasheffect1"), 205);
  EXPECT_FLOAT_EQ(y_of(h, "Sprite_smasheffect2"), 288);
  EXPECT_TRUE(h.node("Sprite_smasheffect1")["visible"].get<bool>());

  h.advance(0.48);  // 3.29 s
  EXPECT_TRUE(h.shown("Sprite_explosion1"));
  h.advance(0.02);  // 3.31 s: the 0.5 s shrink has ended
  EXPECT_FALSE(h.shown("Sprite_explosion1"));
  EXPECT_FLOAT_EQ(x_of(h, "Sprite_explosion1"), -200);

  h.advance(0.48);  // 3.79 s
  // The game took the price with the smash; the counter shows it from here.
  EXPECT_EQ(h.g().myDiamonds, 1000 - 321);
  EXPECT_EQ(h.text("lbl_myDiamonds"), "1.000");
  EXPECT_FALSE(h.shown("btn_lane1"));
  h.advance(0.02);  // 3.81 s: paid, lanes shown but off until the turn end
  EXPECT_NE(h.text("lbl_myDiamonds"), "1.000");
  EXPECT_EQ(sounds(h), json::array({"coins"}));
  EXPECT_TRUE(h.shown("btn_lane1"));
  // The driver accepts a tap on a disabled button and reports it as ignored, so the harness's own
  // check still passes.
  EXPECT_EQ(h.tap("btn_lane1")["ignored"], "disabled");
  // 4.03 s after the cell tap, just short of the turn end at 3.8 + 0.25 = 4.05 s.
  h.advance(kPaymentToTurnEnd - 0.03);
  EXPECT_FALSE(enabled(h, "btn_lane3"));
  h.advance(0.02);
  EXPECT_TRUE(enabled(h, "btn_lane3"));
  EXPECT_FALSE(fields(h)["cycle_running"].get<bool>());
  h.advance(kCountDown);
  EXPECT_EQ(h.g().myDiamonds, 1000 - 321);
  EXPECT_EQ(board_of(h)[2], (std::array<int, 7>{4, 0, 0, 0, 0, 0, 0}));
}

TEST(Hammer, SmashingInsideAStackMovesTheBlocksBelowUpAndTheyMerge) {
  Harness h;
  SaveSpec save = with_diamonds(1000);
  save.board[0] = {4, 6, 4, 2, 0, 0, 0};  // 8A 32A 8A 2A
  start_game(h, save);
  h.tap("btn_hammer");
  h.tap("btn_1_2");
  h.advance(kSmashToPayment + 0.11);  // compacted
  // With the 32A gone, 4 6 4 2 closes up to 4 4 2, which puts the two 8A together.
  EXPECT_EQ(board_of(h)[0], (std::array<int, 7>{4, 4, 2, 0, 0, 0, 0}));
  h.advance(0.15);  // the pass: the 8A that moved up meets the one above it
  EXPECT_TRUE(played(sounds(h), "bip1"));
  h.advance(2);
  EXPECT_EQ(board_of(h)[0], (std::array<int, 7>{5, 2, 0, 0, 0, 0, 0}));
  // The saved score is 1, and two 8A merging into a 16A add 16.
  EXPECT_EQ(h.g().score, 1 + 16);
  EXPECT_TRUE(enabled(h, "btn_lane1"));
  EXPECT_FALSE(enabled(h, "btn_undo"));
}

TEST(Hammer, SmashingTheLastBlockOfAStackMovesNothing) {
  Harness h;
  SaveSpec save = with_diamonds(1000);
  save.board[0] = {4, 6, 3, 0, 0, 0, 0};
  save.board[1] = {3, 0, 0, 0, 0, 0, 0};
  start_game(h, save);
  h.tap("btn_hammer");
  h.tap("btn_1_3");
  h.advance(kSmashToPayment + 0.11);
  // Nothing below the smashed cell means nothing moved, so no cell is left for the merge pass to
  // start from.
  EXPECT_TRUE(h.g().FocusLaneRow.empty());
  h.advance(1);
  Board expected = save.board;
  expected[0][2] = 0;
  EXPECT_EQ(board_of(h), expected);
  EXPECT_EQ(h.g().score, 1);
  EXPECT_FALSE(played(sounds(h), "bip1"));
}

TEST(Hammer, SmashingTheOnlyBlockLeavesAnEmptyBoardAndAGameGoingOn) {
  Harness h;
  SaveSpec save = with_diamonds(1000);
  save.board = {};
  save.board[4] = {7, 0, 0, 0, 0, 0, 0};
  start_game(h, save);
  h.tap("btn_hammer");
  h.tap("btn_5_1");
  // An empty board must still reach a normal turn end with the lanes on.
  h.advance(kSmashToPayment + kPaymentToTurnEnd + 0.01);
  EXPECT_EQ(board_of(h), Board{});
  EXPECT_EQ(h.g().gameover, 0);
  EXPECT_TRUE(enabled(h, "btn_lane5"));
}

TEST(Hammer, AnEmptyCellIsRecordedButStartsNoSmash) {
  Harness h;
  start_game(h, with_diamonds(1000));
  h.tap("btn_hammer");
  h.tap("btn_4_4");
  h.advance(1.5);
  json f = fields(h);
  // The mode stays on after the miss, so the player can pick another cell without paying.
  EXPECT_EQ(f["btn_hammer_pressed"], 1);
  EXPECT_EQ(f["hammer_lane"], 4);
  EXPECT_EQ(f["hammer_row"], 4);
  EXPECT_FALSE(f["Timer4"].get<bool>());
  EXPECT_FLOAT_EQ(x_of(h, "Sprite_bigHammer"), 131);
  h.tap("btn_3_1");  // a block: the smash starts
  EXPECT_EQ(fields(h)["btn_hammer_pressed"], 0);
  h.advance(kSmashToPayment + kPaymentToTurnEnd + kCountDown);
  // Smashing the 8A in row 1 lets the 4A from row 2 move up into its place.
  EXPECT_EQ(board_of(h)[2], (std::array<int, 7>{3, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(h.g().myDiamonds, 1000 - 321);
}

TEST(Hammer, BackLeavesTheModeFreeOfCharge) {
  Harness h;
  start_game(h, with_diamonds(1000));
  h.tap("btn_hammer");
  // Leaves while the mode is on but before a cell is chosen, so there is nothing to pay for.
  h.advance(0.3);
  h.tap("btn_hammer_back");
  EXPECT_EQ(sounds(h), json::array({"HammerSwap", "click"}));
  EXPECT_FALSE(h.shown("Node_hammer"));
  EXPECT_TRUE(h.shown("btn_lane1"));
  EXPECT_TRUE(enabled(h, "btn_lane1"));
  EXPECT_EQ(fields(h)["btn_hammer_pressed"], 0);
  EXPECT_FLOAT_EQ(x_of(h, "Sprite_bigHammer"), 131);
  EXPECT_FLOAT_EQ(scale_of(h, "Sprite_smasheffect1"), 1);
  h.tap("btn_3_2");  // the mode is off: nothing happens
  h.advance(5);
  EXPECT_EQ(cell(h, 3, 2), 3);
  EXPECT_EQ(h.g().myDiamonds, 1000);
}

TEST(Hammer, BackDuringTheSmashShowsTheLanesOffAndTheSmashIsStillPaid) {
  Harness h;
  start_game(h, with_diamonds(1000));
  h.tap("btn_hammer");
  h.tap("btn_3_2");
  // Before the grid is emptied at 2.2 s: going back hides the panel but does not call off the
  // smash already begun.
  h.advance(1.5);
  h.tap("btn_hammer_back");
  EXPECT_FALSE(h.shown("Node_hammer"));
  EXPECT_TRUE(h.shown("btn_lane1"));
  EXPECT_EQ(h.tap("btn_lane1")["ignored"], "disabled");
  // The 1.5 s already spent are taken off, so the wait still ends after the payment, the turn end
  // and the count-down.
  h.advance(kSmashToPayment - 1.5 + kPaymentToTurnEnd + kCountDown);
  EXPECT_EQ(cell(h, 3, 2), 0);
  EXPECT_EQ(h.g().myDiamonds, 1000 - 321);
  EXPECT_TRUE(enabled(h, "btn_lane1"));
}

TEST(Hammer, CellTapsDuringTheSmashDoNothing) {
  Harness h;
  start_game(h, with_diamonds(1000));
  h.tap("btn_hammer");
  h.tap("btn_3_2");
  h.advance(0.5);
  h.tap("btn_3_1");
  // The target stays row 2; a second tap that replaced it would smash the 8A in row 1 instead.
  EXPECT_EQ(fields(h)["hammer_row"], 2);
  h.advance(kSmashToPayment + 1);
  EXPECT_EQ(cell(h, 3, 1), 4);
}

TEST(Hammer, ThePriceIsReadWhenThePaymentIsMade) {
  Harness h;
  start_game(h, with_diamonds(1000));
  h.tap("btn_hammer");
  h.tap("btn_3_2");
  h.advance(2);
  // Changed after the cell tap but before the grid empties at 2.2 s. The price becomes 320 + 5 =
  // 325, so it is not fixed when the cell is tapped.
  h.g().myScoreMultiplier = 5;  // a new tier while the smash plays
  h.advance(kSmashToPayment - 2 + kCountDown);
  EXPECT_EQ(h.g().myDiamonds, 1000 - 325);
}

// Each of these is a tool tap that must do nothing at all, not even sound.
struct BusyCase {
  // Also the ending of the test's name, so it must be unique and made of letters and digits only.
  const char* what;
  const char* tool;
};

// GoogleTest finds this by argument-dependent lookup to print the parameter, so it has to stay in
// the same namespace as BusyCase.
void PrintTo(const BusyCase& c, std::ostream* os) {
  *os << c.what;
}

class ToolsWhileBusy : public testing::TestWithParam<BusyCase> {};

TEST_P(ToolsWhileBusy, AToolButtonDoesNothingWhileATurnResolves) {
  Harness h;
  SaveSpec save = with_diamonds(1000);
  save.board[0] = {2, 0, 0, 0, 0, 0, 0};
  // Draw index 0 is id 2, a 2A, which lands beside the equal block in lane 1.
  start_game(h, save, 0);  // 2A under a 2A: a merge cycle follows
  h.tap("btn_lane1");
  h.advance(0.31);
  // Without a cycle still running at 0.31 s the silent tap below would prove nothing about a busy
  // game.
  ASSERT_TRUE(fields(h)["cycle_running"].get<bool>());
  sounds(h);
  h.tap(GetParam().tool);
  EXPECT_TRUE(sounds(h).empty());
  json f = fields(h);
  EXPECT_EQ(f["btn_hammer_pressed"], 0);
  EXPECT_EQ(f["btn_swap_pressed"], 0);
  EXPECT_FALSE(h.shown("Node_hammer"));
  EXPECT_FALSE(h.shown("Node_swap"));
  EXPECT_FALSE(h.shown("Node_communication"));
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolsWhileBusy,
                         testing::Values(BusyCase{"hammer", "btn_hammer"},
                                         BusyCase{"swap", "btn_swap"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(Hammer, NoOtherToolStartsWhileTheModeIsOnOrTheSmashPlays) {
  Harness h;
  start_game(h, with_diamonds(1000));
  h.tap("btn_hammer");
  sounds(h);
  // There are diamonds enough for either tool, so the silence comes from the hammer mode and not
  // from the price.
  h.tap("btn_swap");
  EXPECT_TRUE(sounds(h).empty());
  EXPECT_EQ(fields(h)["btn_swap_pressed"], 0);
  h.tap("btn_3_2");
  h.advance(1);
  h.tap("btn_hammer");
  EXPECT_TRUE(sounds(h).empty());
  EXPECT_EQ(fields(h)["btn_hammer_pressed"], 0);
  EXPECT_FALSE(enabled(h, "btn_undo"));
}

}  // namespace

namespace {

// Where in the frame's drawing the resting hammer and a block's label fall.
struct Order {
  // Positions in the draw list, where a later item is painted over an earlier one; -1 means not
  // drawn.
  std::ptrdiff_t hammer = -1;
  std::ptrdiff_t label = -1;
};
// Walks the whole list, so when several items match, the last one drawn counts.
Order drawn_order(Harness& h, const std::string& label) {
  const scene::DrawList list = h.app().scene().draw();
  Order o;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].picture == "big_hammer") o.hammer = static_cast<std::ptrdiff_t>(i);
    if (list[i].kind == scene::DrawItem::Kind::Text && list[i].text == label)
      o.label = static_cast<std::ptrdiff_t>(i);
  }
  return o;
}

TEST(Hammer, TheWaitingHammerHidesNoLabelAndTheSmashingOneFliesOverTheBlocks) {
  Harness h;
  SaveSpec s = with_diamonds(1000);
  s.board[1] = {6, 7, 0, 0, 0, 0, 0};  // lane 2, under the resting hammer: 32A, 64A
  start_game(h, s);
  h.tap("btn_hammer");
  h.advance(0.5);
  const Order waiting = drawn_order(h, "64A");
  // Rules out -1, which would pass the order check below without any hammer being drawn.
  ASSERT_GE(waiting.hammer, 0);
  ASSERT_GE(waiting.label, 0);
  EXPECT_LT(waiting.hammer, waiting.label) << "the labels are drawn over the waiting hammer";

  h.tap("btn_2_2");
  h.advance(0.5);
  // Looks at the 32A, the neighbour of the smashed 64A, since the hammer has to pass over blocks
  // other than its target too.
  const Order smashing = drawn_order(h, "32A");
  EXPECT_GT(smashing.hammer, smashing.label) << "the hammer flies over the blocks";
}

}  // namespace
