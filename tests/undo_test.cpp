#include <gtest/gtest.h>

#include "board/board.h"
#include "shell/home_screen.h"
#include "tool_steps.h"

namespace {

using nlohmann::json;

// Spawn set 2..7: index i draws block id 2 + i.
constexpr int kDraw2A = 0;
constexpr int kDraw4A = 1;
constexpr int kDraw32A = 4;
// The turn end after a shot into a lane with a free cell above row 7.
constexpr double kTurn = 0.31;
constexpr double kShrink = 0.8;
constexpr double kGrowth = 0.2;

// Lane 2: 8A; lane 4: 4A. A 32A shot into lane 2 lands at (2, 2) and merges with nothing.
SaveSpec undo_board(std::int64_t diamonds, int multiplier = 1) {
  SaveSpec s;
  s.board[1] = {4, 0, 0, 0, 0, 0, 0};
  s.board[3] = {3, 0, 0, 0, 0, 0, 0};
  s.diamonds = diamonds;
  s.multiplier = multiplier;
  return s;
}

// Starts with a 32A to shoot, shoots it into lane 2 and waits for the turn end.
void shoot_32A_into_lane_2(Harness& h, const SaveSpec& save) {
  start_game(h, save, kDraw32A);
  h.random().queue(kDraw2A);
  h.tap("btn_lane2");
  h.advance(kTurn);
}

TEST(Undo, TakesBackALandingThatMergedNothing) {
  Harness h;
  SaveSpec save = undo_board(1000);
  save.score = 40;
  save.best = 90;
  shoot_32A_into_lane_2(h, save);
  ASSERT_TRUE(enabled(h, "btn_undo"));
  EXPECT_EQ(fields(h)["nextNumber"], 2);
  h.tap("btn_undo");
  EXPECT_EQ(sounds(h), json::array({"click", "swap_zoomout"}));
  EXPECT_FALSE(enabled(h, "btn_undo"));

  h.advance(0.4);  // eased: a quarter of the shrink
  EXPECT_NEAR(scale_of(h, "btn_2_2"), 1 - 0.99 * 0.25, 1e-3);
  EXPECT_NEAR(scale_of(h, "Sprite_next"), 1 - 0.99 * 0.25, 1e-3);
  h.advance(kShrink - 0.4 - 0.01);
  EXPECT_EQ(cell(h, 2, 2), 6);
  h.advance(0.02);  // the shrink has ended: the block is the next one again
  json cues = sounds(h);
  EXPECT_TRUE(played(cues, "swap_zoomin"));
  EXPECT_TRUE(played(cues, "coins"));
  EXPECT_EQ(cell(h, 2, 2), 0);
  EXPECT_EQ(h.text("lbl_2_2"), "0");
  EXPECT_EQ(h.node("btn_2_2")["alpha"], 0);
  EXPECT_FLOAT_EQ(scale_of(h, "btn_2_2"), 1);
  EXPECT_EQ(fields(h)["nextNumber"], 6);
  EXPECT_EQ(h.text("Sprite_next/Label"), "32A");
  EXPECT_LT(scale_of(h, "Sprite_next"), 0.1);
  h.advance(kGrowth);
  EXPECT_FLOAT_EQ(scale_of(h, "Sprite_next"), 1);
  h.advance(1);
  EXPECT_EQ(board_of(h), save.board);
  EXPECT_EQ(h.g().myDiamonds, 900);
  EXPECT_EQ(h.g().score, 40);
  EXPECT_EQ(h.g().bestScore, 90);
  EXPECT_EQ(fields(h)["adBreakCounter"], 1);

  // The taken-back block goes out again, and a fresh one is drawn behind it.
  h.random().queue(kDraw4A);
  h.tap("btn_lane2");
  h.advance(kTurn);
  EXPECT_EQ(cell(h, 2, 2), 6);
  EXPECT_FLOAT_EQ(scale_of(h, "btn_2_2"), 1);
  EXPECT_EQ(fields(h)["nextNumber"], 3);
}

// Where "32A" is drawn: the centre of each text item that says it.
std::vector<scene::Vec2> drawn_32A(Harness& h) {
  std::vector<scene::Vec2> at;
  for (const scene::DrawItem& d : h.app().draw())
    if (d.kind == scene::DrawItem::Kind::Text && d.text == "32A")
      at.push_back({d.rect.x + d.rect.w / 2, d.rect.y + d.rect.h / 2});
  return at;
}

scene::Vec2 centre_of(Harness& h, const std::string& name) {
  const scene::Rect r = h.app().scene().lookup(name).node->world_rect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

TEST(Undo, TheBlockTravelsFromItsCellToTheNextSlotOnce) {
  Harness h;
  shoot_32A_into_lane_2(h, undo_board(1000));
  const scene::Vec2 cell = centre_of(h, "btn_2_2");
  h.tap("btn_undo");
  const scene::Vec2 slot = centre_of(h, "Sprite_next");
  // Labels sit a few pixels off their boxes' middles.
  constexpr float kNear = 5;
  struct Moment {
    double at;
    float along;  // of the way from the cell to the slot
    float within;
  };
  double now = 0;
  for (const Moment m : {Moment{0, 0, kNear}, Moment{0.4, 0.5f, 0.2f}, Moment{0.75, 1, 0.1f},
                         Moment{0.9, 1, 0}, Moment{1.05, 1, 0}}) {
    h.advance(m.at - now);
    now = m.at;
    const std::vector<scene::Vec2> at = drawn_32A(h);
    ASSERT_EQ(at.size(), 1u) << "drawn once at " << m.at << " s";
    const scene::Vec2 want = cell + (slot - cell) * m.along;
    const float slack = kNear + m.within * std::hypot(slot.x - cell.x, slot.y - cell.y);
    EXPECT_NEAR(at[0].x, want.x, slack) << m.at << " s";
    EXPECT_NEAR(at[0].y, want.y, slack) << m.at << " s";
  }
  // Its node states kept their moments while it travelled; at rest nothing stands in.
  EXPECT_FLOAT_EQ(scale_of(h, "Sprite_next"), 1);
  EXPECT_FALSE(h.app().scene().lookup("Sprite_next").node->stood_in);
  EXPECT_FALSE(h.app().scene().lookup("btn_2_2").node->stood_in);
}

struct NoUndoCase {
  const char* what;
  Board board;
  int first_next;
};

void PrintTo(const NoUndoCase& c, std::ostream* os) {
  *os << c.what;
}

class UndoAfterATurn : public testing::TestWithParam<NoUndoCase> {};

TEST_P(UndoAfterATurn, IsDisabledAtTheTurnEnd) {
  const NoUndoCase& c = GetParam();
  Harness h;
  SaveSpec save;
  save.board = c.board;
  save.diamonds = 1000;
  start_game(h, save, c.first_next);
  h.tap("btn_lane3");
  h.advance(2);
  EXPECT_TRUE(enabled(h, "btn_lane3"));
  EXPECT_FALSE(enabled(h, "btn_undo"));
}

INSTANTIATE_TEST_SUITE_P(
    Shots, UndoAfterATurn,
    testing::Values(NoUndoCase{"merge", Board{{{}, {}, {2, 0, 0, 0, 0, 0, 0}}}, kDraw2A},
                    NoUndoCase{"full_lane_hit", Board{{{}, {}, {5, 6, 7, 5, 6, 7, 4}}}, 2}),
    [](const auto& info) { return std::string(info.param.what); });

// A tool used between the shot and the undo: the button is set by what the
// undo cell holds at the tool's turn end.
struct ToolCase {
  const char* what;
  const char* tool;
  std::vector<const char*> cells;
  bool undo_enabled;
};

void PrintTo(const ToolCase& c, std::ostream* os) {
  *os << c.what;
}

class UndoAfterATool : public testing::TestWithParam<ToolCase> {};

TEST_P(UndoAfterATool, FollowsWhatTheUndoCellHolds) {
  const ToolCase& c = GetParam();
  Harness h;
  shoot_32A_into_lane_2(h, undo_board(1000));
  ASSERT_TRUE(enabled(h, "btn_undo"));
  h.tap(c.tool);
  for (const char* name : c.cells) h.tap(name);
  EXPECT_FALSE(enabled(h, "btn_undo"));  // off while the tool's action runs
  h.advance(6);
  ASSERT_FALSE(fields(h)["cycle_running"].get<bool>());
  EXPECT_EQ(enabled(h, "btn_undo"), c.undo_enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, UndoAfterATool,
    testing::Values(ToolCase{"hammer_on_the_shot", "btn_hammer", {"btn_2_2"}, false},
                    ToolCase{"swap_of_the_shot", "btn_swap", {"btn_2_2", "btn_4_1"}, false},
                    ToolCase{"hammer_elsewhere", "btn_hammer", {"btn_4_1"}, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Undo, ATapThatFindsTheCellChangedIsRefused) {
  Harness h;
  shoot_32A_into_lane_2(h, undo_board(1000));
  // A restart empties the board behind the button's back.
  h.g().LanesArray[2][2][2] = 0;
  home(h).board->redraw();
  sounds(h);
  h.tap("btn_undo");
  EXPECT_EQ(sounds(h), json::array({"click"}));
  EXPECT_FALSE(enabled(h, "btn_undo"));
  EXPECT_FALSE(h.shown("Node_communication"));
  h.advance(2);
  EXPECT_EQ(fields(h)["nextNumber"], 2);
  EXPECT_EQ(h.g().myDiamonds, 1000);
  EXPECT_TRUE(enabled(h, "btn_lane2"));
}

TEST(Undo, NoShotNorToolWhileItRunsAndTheLanesComeBackAsTheyWere) {
  Harness h;
  shoot_32A_into_lane_2(h, undo_board(1000));
  // Only lane 2 open, as the tutorial leaves them.
  screen::LaneHolds& holds = home(h).holds;
  holds.only_lane(2);
  holds.take(screen::LaneHold::Video);
  h.tap("btn_undo");
  EXPECT_EQ(h.g().myDiamonds, 1000) << "no undo while a video holds the lanes";
  holds.release(screen::LaneHold::Video);
  h.tap("btn_undo");
  h.advance(0.5);
  EXPECT_EQ(h.tap("btn_lane2")["ignored"], "disabled");
  sounds(h);
  h.tap("btn_hammer");
  EXPECT_TRUE(sounds(h).empty());
  // Another flow ending mid-undo cannot open the lanes either.
  holds.take(screen::LaneHold::Presentation);
  holds.release(screen::LaneHold::Presentation);
  EXPECT_FALSE(enabled(h, "btn_lane2"));
  h.advance(kShrink + kGrowth - 0.5 - 0.01);
  EXPECT_FALSE(enabled(h, "btn_lane2"));
  h.advance(0.02);
  EXPECT_TRUE(enabled(h, "btn_lane2"));
  EXPECT_FALSE(enabled(h, "btn_lane1"));
  EXPECT_FALSE(enabled(h, "btn_lane5"));
}

TEST(Undo, ALaneTapTurnsTheButtonOffUntilTheNextTurnEnd) {
  Harness h;
  shoot_32A_into_lane_2(h, undo_board(1000));
  ASSERT_TRUE(enabled(h, "btn_undo"));
  h.random().queue(kDraw2A);
  h.tap("btn_lane5");
  EXPECT_FALSE(enabled(h, "btn_undo"));
  EXPECT_EQ(h.tap("btn_undo")["ignored"], "disabled");
  h.advance(kTurn);
  EXPECT_TRUE(enabled(h, "btn_undo"));
  EXPECT_EQ(fields(h)["undoLane"], 5);
}

}  // namespace
