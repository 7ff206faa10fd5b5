// The three tools' prices in one table: the hammer and the swap cost their
// base price plus the multiplier, the undo a flat 100; one diamond short and
// the tool answers with its hint instead.
#include <gtest/gtest.h>

#include "tool_steps.h"

namespace {

using nlohmann::json;

enum class Tool { Hammer, Swap, Undo };

struct PriceCase {
  const char* name;
  Tool tool;
  std::int64_t diamonds;
  int multiplier;
  bool enters;
};

void PrintTo(const PriceCase& c, std::ostream* os) {
  *os << c.name;
}

// Spawn set 2..7: index i draws block id 2 + i.
constexpr int kDraw2A = 0;
constexpr int kDraw32A = 4;
// From the hammer's cell tap: payment at 3.8 s; a deduction of about 320 counts 0.8 s.
constexpr double kSmashPaid = 3.8 + 0.8;
// From the swap's second choice: payment at 2.7 s, counted in 0.85 s.
constexpr double kSwapPaid = 2.7 + 0.85;
// The undo's shrink and regrowth, and a second for its count.
constexpr double kUndoPaid = 0.8 + 0.2 + 1;

SaveSpec board_for(Tool tool, std::int64_t diamonds, int multiplier) {
  SaveSpec s;
  switch (tool) {
    case Tool::Hammer:
      s.board[2] = {4, 3, 0, 0, 0, 0, 0};  // lane 3: 8A over 4A
      break;
    case Tool::Swap:
      s.board[0] = {5, 4, 0, 0, 0, 0, 0};  // lane 1: 16A 8A
      s.board[2] = {4, 3, 2, 5, 0, 0, 0};  // lane 3: 8A 4A 2A 16A
      break;
    case Tool::Undo:
      s.board[1] = {4, 0, 0, 0, 0, 0, 0};  // lane 2: 8A; a 32A lands under it
      s.board[3] = {3, 0, 0, 0, 0, 0, 0};
      break;
  }
  s.diamonds = diamonds;
  s.multiplier = multiplier;
  return s;
}

class ToolPrice : public testing::TestWithParam<PriceCase> {};

TEST_P(ToolPrice, IsPaidWhenTheBalanceReachesItAndHintedWhenNot) {
  const PriceCase c = GetParam();
  Harness h;
  const SaveSpec save = board_for(c.tool, c.diamonds, c.multiplier);
  if (c.tool == Tool::Undo) {
    start_game(h, save, kDraw32A);
    h.random().queue(kDraw2A);
    h.tap("btn_lane2");
    h.advance(0.31);
    sounds(h);
    h.tap("btn_undo");
    EXPECT_EQ(h.shown("Node_communication"), !c.enters);
    EXPECT_EQ(enabled(h, "btn_undo"), !c.enters);
    h.advance(kUndoPaid);
    EXPECT_EQ(h.g().myDiamonds, c.enters ? c.diamonds - 100 : c.diamonds);
    EXPECT_EQ(cell(h, 2, 2), c.enters ? 0 : 6);
    EXPECT_EQ(played(sounds(h), "swap_zoomout"), c.enters);
    return;
  }

  const bool hammer = c.tool == Tool::Hammer;
  start_game(h, save);
  h.tap(hammer ? "btn_hammer" : "btn_swap");
  EXPECT_EQ(sounds(h), json::array({"HammerSwap"}));
  EXPECT_EQ(fields(h)[hammer ? "btn_hammer_pressed" : "btn_swap_pressed"], c.enters ? 1 : 0);
  EXPECT_EQ(h.shown(hammer ? "Node_hammer" : "Node_swap"), c.enters);
  EXPECT_EQ(h.shown(hammer ? "btn_lane1" : "btn_lane2"), !c.enters);
  EXPECT_EQ(h.shown("Node_communication"), !c.enters);
  if (!c.enters) return;
  if (hammer) {
    h.tap("btn_3_2");
    h.advance(kSmashPaid);
    EXPECT_EQ(h.text("lbl_myDiamonds"), "0");
  } else {
    h.tap("btn_1_2");
    h.tap("btn_3_1");
    h.advance(kSwapPaid);
  }
  EXPECT_EQ(h.g().myDiamonds, 0);
}

INSTANTIATE_TEST_SUITE_P(Balances, ToolPrice,
                         testing::Values(PriceCase{"hammer_321_at_x1", Tool::Hammer, 321, 1, true},
                                         PriceCase{"hammer_320_at_x1", Tool::Hammer, 320, 1, false},
                                         PriceCase{"hammer_325_at_x5", Tool::Hammer, 325, 5, true},
                                         PriceCase{"hammer_324_at_x5", Tool::Hammer, 324, 5, false},
                                         PriceCase{"hammer_0_at_x1", Tool::Hammer, 0, 1, false},
                                         PriceCase{"swap_336_at_x1", Tool::Swap, 336, 1, true},
                                         PriceCase{"swap_335_at_x1", Tool::Swap, 335, 1, false},
                                         PriceCase{"swap_345_at_x10", Tool::Swap, 345, 10, true},
                                         PriceCase{"swap_344_at_x10", Tool::Swap, 344, 10, false},
                                         PriceCase{"undo_100_at_x1", Tool::Undo, 100, 1, true},
                                         PriceCase{"undo_100_at_x25", Tool::Undo, 100, 25, true},
                                         PriceCase{"undo_99_at_x1", Tool::Undo, 99, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
