/*
 * Plays single shots through the app: a game starts from a saved board and a chosen next block, a
 * lane button is tapped, and the clock is moved by hand to either side of a deadline. The grid
 * changes at the tap while the view follows its animation, so both are read. The lane buttons
 * coming back on mark the end of a turn. Lanes and rows count from 1 in cell() and in button
 * names, but from 0 in save.board.
 */
#include <gtest/gtest.h>

#include "board/board.h"
#include "game_fixture.h"
#include "shell/home_screen.h"

namespace {

using nlohmann::json;

// Spawn set 2..7: index i draws block id 2 + i.
constexpr int kDraw2A = 0;  // id 2
constexpr int kDraw4A = 1;  // id 3

TEST(Shot, EmptyLaneSlidesToRowOneAndTheFirstPassComesAtPointThree) {
  Harness h;
  start_game(h, {}, kDraw4A);
  EXPECT_EQ(h.state()["fields"]["nextNumber"], 3);
  // The tap fires the 4A already in hand and then draws its successor, so the queue must be filled
  // first; the 2A shows up as nextNumber.
  h.random().queue(kDraw2A);
  h.tap("btn_lane2");
  EXPECT_FALSE(h.node("btn_lane1")["enabled"].get<bool>());
  EXPECT_EQ(cell(h, 2, 1), 3);        // the grid holds the block at once
  EXPECT_EQ(h.text("lbl_2_1"), "0");  // the view still shows an empty cell
  EXPECT_TRUE(h.shown("Spr_SlidingAnim"));
  EXPECT_NEAR(h.node("Spr_SlidingAnim")["y"].get<double>(), 632 + 43, 1e-3);
  h.advance(0.15);
  EXPECT_FALSE(h.shown("Spr_SlidingAnim"));
  EXPECT_EQ(h.text("lbl_2_1"), "4A");
  // Reading the state also hands over the sounds gathered since the last read, so the check at the
  // end sees only later ones.
  json s = h.state();
  EXPECT_EQ(s["sounds"], json::array({"bip0"}));
  json f = s["fields"];
  EXPECT_EQ(f["nextNumber"], 2);
  EXPECT_EQ(f["undoPossible"], 1);
  EXPECT_EQ(f["undoLane"], 2);
  EXPECT_EQ(f["undoRow"], 1);
  EXPECT_EQ(h.g().FocusLaneRow, (std::vector<data::Cell>{{2, 1}}));
  // 0.15 + 0.14 = 0.29 s, just short of the pass.
  h.advance(0.14);
  EXPECT_FALSE(h.node("btn_lane1")["enabled"].get<bool>());
  h.advance(0.02);  // the pass at 0.30 s found nothing: turn end
  EXPECT_TRUE(h.node("btn_lane1")["enabled"].get<bool>());
  EXPECT_TRUE(h.node("btn_undo")["enabled"].get<bool>());
  EXPECT_TRUE(h.state()["sounds"].empty());  // no merge, no combo sound
}

TEST(Shot, LaneWithSixBlocksPopsInAtRowSevenAndResolvesAtPointFifteen) {
  Harness h;
  SaveSpec save;
  save.board[0] = {5, 6, 7, 5, 6, 7, 0};
  start_game(h, save, kDraw2A);
  h.tap("btn_lane1");
  EXPECT_EQ(h.text("lbl_1_7"), "2A");
  EXPECT_FALSE(h.shown("Spr_SlidingAnim"));
  EXPECT_NEAR(h.node("btn_1_7")["scale"].get<double>(), 0.01, 1e-6);
  h.advance(0.1);
  EXPECT_NEAR(h.node("btn_1_7")["scale"].get<double>(), 0.01 + 0.99 * 0.25, 1e-2);
  EXPECT_FALSE(h.node("btn_lane1")["enabled"].get<bool>());
  // 0.16 s: the turn is over although the block is still growing.
  h.advance(0.06);
  EXPECT_TRUE(h.node("btn_lane1")["enabled"].get<bool>());
  h.advance(0.1);
  EXPECT_NEAR(h.node("btn_1_7")["scale"].get<double>(), 1, 1e-6);
}

TEST(Shot, FullLaneWithAnEqualBottomBlockRaisesItAtOnce) {
  Harness h;
  SaveSpec save;
  save.board[2] = {5, 6, 7, 5, 6, 7, 4};
  save.score = 10;
  // Below the score to come, so that the shot has to raise the best score too.
  save.best = 12;
  start_game(h, save, 2);  // id 4, "8A"
  h.tap("btn_lane3");
  EXPECT_EQ(cell(h, 3, 7), 5);
  EXPECT_EQ(h.text("lbl_3_7"), "16A");
  // The new 16A adds its face value: 10 + 16.
  EXPECT_EQ(h.g().score, 26);
  EXPECT_EQ(h.g().bestScore, 26);
  EXPECT_EQ(h.text("lbl_bestScore"), "26");
  EXPECT_EQ(h.state()["fields"]["undoPossible"], 0);
  EXPECT_EQ(h.g().maxOcta, 0);
  h.advance(0.16);
  EXPECT_TRUE(h.node("btn_lane1")["enabled"].get<bool>());
  EXPECT_FALSE(h.node("btn_undo")["enabled"].get<bool>());
}

TEST(Shot, FullLaneWithADifferentBottomBlockOnlySounds) {
  Harness h;
  SaveSpec save;
  save.board[2] = {5, 6, 7, 5, 6, 7, 5};
  start_game(h, save, 2);
  // start_game may leave a save behind; with it gone, a file found later could only come from this
  // tap.
  std::filesystem::remove(h.save_path());
  h.tap("btn_lane3");
  json s = h.state();
  EXPECT_EQ(s["sounds"], json::array({"bip0"}));
  EXPECT_EQ(s["fields"]["nextNumber"], 4);
  EXPECT_TRUE(h.node("btn_lane3")["enabled"].get<bool>());
  EXPECT_EQ(cell(h, 3, 7), 5);
  h.advance(2);
  EXPECT_FALSE(std::filesystem::exists(h.save_path()));  // no turn, no save
}

TEST(Shot, TheLastBlockTakesNoFullLaneHit) {
  Harness h;
  SaveSpec save;
  save.board[2] = {5, 6, 7, 5, 6, 7, 260};
  // Whichever index is drawn, the shot equals the bottom block, which would otherwise raise it.
  save.numbers = {260, 260, 260, 260, 260, 260};
  start_game(h, save, 0);
  h.tap("btn_lane3");
  EXPECT_EQ(cell(h, 3, 7), 260);
  EXPECT_TRUE(h.node("btn_lane3")["enabled"].get<bool>());
}

TEST(Shot, NoSoundWhileTheSoundIsOff) {
  Harness h;
  SaveSpec save;
  save.sound = 0;
  save.board[0] = {2, 0, 0, 0, 0, 0, 0};
  start_game(h, save, kDraw2A);
  h.tap("btn_lane1");
  h.advance(3);
  EXPECT_TRUE(h.state()["sounds"].empty());
}

TEST(Shot, ALaneTapDuringARunningCycleStartsNoSecondTurn) {
  Harness h;
  SaveSpec save;
  save.board[0] = {2, 0, 0, 0, 0, 0, 0};
  start_game(h, save, kDraw2A);
  screen::LaneHolds& holds = home(h).holds;
  holds.take(screen::LaneHold::Video);
  EXPECT_EQ(h.tap("btn_lane1")["ignored"], "disabled");
  holds.release(screen::LaneHold::Video);
  h.random().queue(kDraw2A);
  h.tap("btn_lane1");  // lands under the 2A: a merge cycle follows
  // Just past the first pass at 0.30 s, which found the merge, so the cycle is still running.
  h.advance(0.31);
  // Another flow (a video's close, say) ends mid-cycle.
  holds.take(screen::LaneHold::Video);
  holds.release(screen::LaneHold::Video);
  EXPECT_EQ(h.tap("btn_lane4")["ignored"], "disabled");
  EXPECT_EQ(cell(h, 4, 1), 0);
  h.advance(1.0);
  EXPECT_TRUE(h.node("btn_lane4")["enabled"].get<bool>());
}

}  // namespace
