// Faults the soak found, each played out by hand: the moment that broke an
// invariant, and what the game does there now.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using nlohmann::json;

// Spawn set 2..7: index i draws block id 2 + i.
constexpr int kDraw2A = 0;
constexpr int kDraw4A = 1;

// Every cell filled, no two equal neighbours, no bottom block of the spawn
// set: nothing merges and no shot lands or hits.
Board blocked_board() {
  Board b{};
  for (int lane = 0; lane < 5; ++lane)
    for (int row = 0; row < 7; ++row) b[lane][row] = (lane + row) % 2 == 0 ? 8 : 9;
  return b;
}

bool enabled(Harness& h, const std::string& name) {
  return h.node(name)["enabled"].get<bool>();
}

TEST(SoakFindings, ToolsPriceAgainstTheBalanceTheRunningCountsEndAt) {
  Harness h;
  SaveSpec save;
  save.diamonds = 400;
  save.board[0][0] = 5;
  save.board[2][0] = 6;
  save.board[2][1] = 7;
  start_game(h, save, kDraw2A);
  h.tap("btn_lane5");  // a shot the undo could take back
  h.advance(1);
  ASSERT_EQ(cell(h, 5, 1), 2);

  // The hammer pays 321 with its strike; its count at its end is 32 steps
  // of 10 while the game runs on.
  h.tap("btn_hammer");
  h.advance(0.5);
  h.tap("btn_3_1");
  for (int i = 0; i < 600 && h.text("lbl_myDiamonds") == "400"; ++i) h.advance(1.0 / 60);
  ASSERT_EQ(h.g().myDiamonds, 79) << "the balance drops by the whole price at once";
  h.advance(0.4);  // the hammer's turn end has come, the count runs on
  ASSERT_TRUE(enabled(h, "btn_undo"));
  ASSERT_NE(h.text("lbl_myDiamonds"), "79") << "mid-count the counter still looks rich enough";

  h.state();
  h.tap("btn_undo");
  EXPECT_EQ(h.state()["sounds"], json::array({"click"})) << "the button answers as usual";
  EXPECT_TRUE(h.shown("Node_communication")) << "with the hint";
  h.advance(3);
  EXPECT_EQ(h.g().myDiamonds, 79);
  EXPECT_EQ(h.text("lbl_myDiamonds"), "79");
  EXPECT_EQ(cell(h, 5, 1), 2) << "the undo was not carried out";
}

TEST(SoakFindings, TheTutorialAfterARestartFromTheSettingsOfAGameSavedAsOverGivesItsLane) {
  Harness h;
  SaveSpec save;
  save.board = blocked_board();
  json text = json::parse(save.text());
  text["gameover"] = 1;
  h.write_save(text.dump());
  h.launch();
  h.advance(9.5);
  h.tap("Button_start");
  h.advance(1);

  h.tap("btn_menu");
  h.tap("btn_restart1");
  h.tap("btn_restart_yes");
  h.advance(9.6);
  ASSERT_EQ(h.app().screen_name(), "Scn_Home");
  ASSERT_EQ(h.g().gameover, 0) << "a restart is a game that is not over";
  h.tap("Button_start");
  h.advance(1);
  EXPECT_EQ(h.state()["fields"]["training_mode"], 1);
  EXPECT_TRUE(enabled(h, "btn_lane2"));
}

TEST(SoakFindings, TheLanesStayOffUnderTheOfferWhateverTheVideoReports) {
  Harness h;
  SaveSpec save;
  save.board = blocked_board();
  save.board[4][6] = 0;
  start_game(h, save, kDraw2A);
  h.cmd("ad load");
  h.random().queue(kDraw4A);
  h.tap("btn_lane5");  // fills the last cell: the board is blocked
  h.advance(1);
  ASSERT_TRUE(h.shown("Node_GameOver1"));

  h.tap("Node_GameOver1/Button_continue");  // a video is loaded: it shows
  h.cmd("ad close");                        // closed before its reward
  ASSERT_TRUE(h.shown("Node_GameOver1"));
  EXPECT_FALSE(enabled(h, "btn_lane1")) << "the offer holds them";

  h.tap("Node_GameOver1/Button_continue");  // no video now: the continue itself
  for (int lane = 1; lane <= 5; ++lane)
    EXPECT_FALSE(enabled(h, "btn_lane" + std::to_string(lane))) << lane;
  EXPECT_EQ(h.tap("btn_lane1")["ignored"], "disabled");
  h.advance(5);
  EXPECT_FALSE(h.state()["fields"]["cycle_running"].get<bool>())
      << "its cycle came to its turn end";
}

TEST(SoakFindings, NoShotRunsUnderTheNoticesSoTheRemovalMeetsNoGaps) {
  Harness h;
  SaveSpec save;
  save.level = "B";
  save.multiplier = 5;
  save.max_octa = 12;  // "2B"
  save.numbers = {11, 11, 11, 11, 11, 11};
  save.board[0][0] = 12;
  save.board[1][0] = 11;
  start_game(h, save);
  h.cmd("ad load");
  h.tap("btn_lane2");  // 1B on 1B, then 2B on 2B: "4B", a new highest block
  h.advance(2.5);
  ASSERT_TRUE(h.shown("ScnNewBlock")) << h.state()["board"].dump();

  // The popup's video, closed early: the notice opens and holds the lanes.
  h.tap("ScnNewBlock/Button_yes");
  h.cmd("ad close");
  ASSERT_TRUE(h.shown("Node_NewMax"));
  EXPECT_EQ(h.tap("btn_lane3")["ignored"], "disabled");

  h.tap("Node_NewMax/Button_yes1");
  h.tap("Node_NewMin/Button_yes2");
  EXPECT_FALSE(h.shown("Node_NewMin"));
  h.advance(3);
  const Board b = board_of(h);
  for (int lane = 0; lane < 5; ++lane)
    for (int row = 1; row < 7; ++row)
      EXPECT_FALSE(b[lane][row - 1] == 0 && b[lane][row] != 0) << "gap in lane " << lane + 1;
}

}  // namespace
