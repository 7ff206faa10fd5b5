// The lanes come back once every flow that held them has ended, in whatever
// order the flows end: no flow can leave them off for good.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using nlohmann::json;

// Thirty-five different blocks, but lane 2's top cell empty: one shot blocks the board.
SaveSpec one_cell_from_blocked() {
  SaveSpec save;
  int id = 8;
  for (int lane = 0; lane < 5; ++lane)
    for (int row = 0; row < 7; ++row) save.board[lane][row] = id++;
  save.board[1][0] = 0;
  save.diamonds = 150;
  save.level = "B";
  save.multiplier = 5;
  return save;
}

bool enabled(Harness& h, const std::string& name) {
  return h.node(name)["enabled"].get<bool>();
}

json holds(Harness& h) {
  return h.state()["fields"]["lane_holds"];
}

void expect_no_gaps(Harness& h) {
  const Board b = board_of(h);
  for (int lane = 0; lane < 5; ++lane)
    for (int row = 1; row < 7; ++row)
      EXPECT_FALSE(b[lane][row - 1] == 0 && b[lane][row] != 0) << "gap in lane " << lane + 1;
}

TEST(LaneHolds, AnUndoTappedUnderTheContinuesVideoNeitherRunsNorKeepsTheLanesOff) {
  Harness h;
  h.write_save(one_cell_from_blocked().text());
  h.launch();
  h.cmd("advance 9.6");
  h.tap("Button_start");
  h.cmd("advance 1");
  h.cmd("ad load");
  h.tap("btn_lane2");
  h.cmd("advance 1");
  ASSERT_TRUE(h.shown("Node_GameOver1"));
  EXPECT_FALSE(enabled(h, "btn_undo")) << "no undo under the offer";

  h.tap("Node_GameOver1/Button_continue");
  EXPECT_EQ(h.tap("btn_undo")["ignored"], "disabled");
  h.app().scene().lookup("btn_undo").node->enabled = true;
  h.tap("btn_undo");  // even an undo left on by mistake does not start under the video
  EXPECT_EQ(h.g().myDiamonds, 150);
  h.cmd("ad reward");
  h.cmd("ad close");
  h.cmd("advance 2");
  h.cmd("ad fail");
  h.cmd("advance 60");

  EXPECT_EQ(holds(h), json::array());
  EXPECT_TRUE(lanes_enabled(h));
  EXPECT_EQ(h.g().myDiamonds, 150);
  EXPECT_FALSE(h.shown("Node_GameOver1"));
  expect_no_gaps(h);
}

TEST(LaneHolds, TheAdvertBreakHoldsThemUntilItsVideoAndPresentationAreOver) {
  Harness h;
  SaveSpec save;
  save.diamonds = 500;
  save.board[1][0] = 9;
  start_game(h, save);
  h.ads().complete_load();
  home(h).game.set_adBreakCounter(99);
  h.tap("btn_lane3");
  h.advance(0.3);
  ASSERT_EQ(h.state()["fields"]["adBreak"], 1);
  EXPECT_TRUE(enabled(h, "btn_undo"));
  h.tap("btn_undo");
  EXPECT_EQ(h.g().myDiamonds, 500) << "no tool during the break";
  h.advance(3);
  EXPECT_EQ(holds(h), json::array({"AdBreak", "Video"}));
  h.tap("btn_undo");
  h.cmd("ad close");   // closed before its reward
  h.cmd("ad reward");  // and a reward after the close
  EXPECT_EQ(holds(h), json::array());
  EXPECT_TRUE(lanes_enabled(h));
  EXPECT_EQ(h.g().myDiamonds, 500);
  h.tap("btn_undo");
  h.advance(1.1);
  EXPECT_EQ(h.g().myDiamonds, 400) << "once nothing holds them, the tools answer again";
  EXPECT_TRUE(lanes_enabled(h));
}

TEST(LaneHolds, ToolModeIsAHoldThatItsBackButtonGivesUp) {
  Harness h;
  SaveSpec save;
  save.diamonds = 1000;
  save.board[0][0] = 5;
  start_game(h, save);
  h.tap("btn_hammer");
  EXPECT_EQ(holds(h), json::array({"ToolMode"}));
  h.state();
  h.tap("btn_swap");
  EXPECT_TRUE(h.state()["sounds"].empty()) << "a second tool waits";
  h.tap("btn_hammer_back");
  EXPECT_EQ(holds(h), json::array());
  EXPECT_TRUE(lanes_enabled(h));
}

}  // namespace
