/*
 * Plays the end of a game from the blocked board through the continue offer to the final panel or
 * a restart. The tests that use block_the_board begin at the moment the offer appears, so their
 * times count from there. From that point a test lets the countdown run out, declines, or
 * continues with or without a video, and checks the panels, the lanes and the gameover flag
 * together. Video results are fed in with the driver's "ad reward" and "ad close" commands.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game_fixture.h"
#include "shell/panel_motion.h"

namespace {

using nlohmann::json;

json fields(Harness& h) {
  return h.app().screen_fields();
}

bool called(Harness& h, const std::string& what) {
  std::vector<std::string> calls = h.state()["calls"];
  return std::find(calls.begin(), calls.end(), what) != calls.end();
}

// A full board but for lane 5's bottom cell. Bottom blocks 2, 3, 4, 5.
SaveSpec almost_full() {
  SaveSpec s;
  // The score below is under the best, so a game from this save does not end on a new best unless
  // a test changes one of them.
  s.board = almost_full_board();
  s.score = 1234567;
  s.best = 2000000;
  s.diamonds = 40;
  return s;
}

// Draws are indices into the save's numbers {2, 3, 4, 5, 6, 7}: index 5 gives id 7 and index 4
// gives id 6.
constexpr int kDraw64A = 5;  // id 7
constexpr int kDraw32A = 4;  // id 6

// A 64A into the last free cell merges nothing; the next block, 32A, fits
// no bottom block: the game is over at the turn end, 0.15 s after the tap.
// The play-ad button's pulses move while they show; out of sight, what
// is left of the screen can come to rest.
void hide_the_ad_pulses(Harness& h) {
  h.app().scene().lookup("btn_playAd").node->visible = false;
}

// start_game empties the draw queue before it puts the 64A in, so the 32A must be queued after
// that call. The tap places the 64A and the 32A becomes the block that has nowhere to go.
void block_the_board(Harness& h, SaveSpec save = almost_full()) {
  start_game(h, save, kDraw64A);
  h.random().queue(kDraw32A);
  h.tap("btn_lane5");
  h.advance(0.15);
  ASSERT_EQ(h.g().gameover, 1);
  ASSERT_TRUE(h.shown("Node_GameOver1"));
}

// The twelve cells a continue empties, as (lane, row).
constexpr std::pair<int, int> kContinueCells[] = {{1, 1}, {1, 3}, {1, 5}, {2, 2}, {2, 4}, {3, 1},
                                                  {3, 5}, {4, 2}, {4, 3}, {4, 4}, {5, 1}, {5, 6}};

TEST(GameOver, TheCountdownShowsWholeSecondsLeftAndItsEndShowsTheFinalPanel) {
  Harness h;
  block_the_board(h);
  EXPECT_FALSE(lanes_enabled(h));
  // The offer lasts 11 s and the label drops the fraction: after 0.3 s, 10.7 shows as 10; after
  // 10.2 s, 0.8 shows as 0 with the offer still up. The last step reaches 11.01 s, just past the
  // end.
  h.advance(0.3);  // 10.7 s left
  EXPECT_EQ(h.text("Label_GO_remainingTime"), "10");
  h.advance(9.9);  // 0.8 s left
  EXPECT_EQ(h.text("Label_GO_remainingTime"), "0");
  EXPECT_FALSE(h.shown("Node_GameOver2"));
  h.advance(0.81);
  EXPECT_FALSE(h.shown("Node_GameOver1"));
  EXPECT_TRUE(h.shown("Node_GameOver2"));
  EXPECT_EQ(h.text("Label_GO_score"), "1.234.567");
  EXPECT_EQ(h.text("Label_GO_best"), "2.000.000");
  EXPECT_FALSE(lanes_enabled(h));
}

TEST(GameOver, TheCountdownDisplayRunsOnlyWhileTheOfferIsShown) {
  Harness h;
  block_the_board(h);
  hide_the_ad_pulses(h);
  // With the pulses hidden, the running countdown is what still keeps the app animating.
  EXPECT_TRUE(h.app().animating());
  h.tap("Node_GameOver1/Button_no");
  // Past the final panel's opening, which moves while it lasts.
  h.advance(0.1 + shell::PanelMotion::kOpen);
  EXPECT_FALSE(h.app().animating());
}

TEST(GameOver, DeclineShowsTheFinalPanelAtOnce) {
  Harness h;
  block_the_board(h);
  h.advance(2.0);
  // Drops what the blocking shot played, so that the list below holds the tap's click alone.
  h.recorder().take_sounds();
  h.tap("Node_GameOver1/Button_no");
  EXPECT_EQ(h.state()["sounds"], json::array({"click"}));
  EXPECT_FALSE(h.shown("Node_GameOver1"));
  EXPECT_TRUE(h.shown("Node_GameOver2"));
  EXPECT_EQ(h.text("Label_GO_score"), "1.234.567");
}

TEST(GameOver, TheFinalPanelMarksAGameThatEndedOnTheBestScore) {
  struct Case {
    long long score, best;
    bool marked;
  };
  // A score equal to the best is marked as well as a higher one; only the lower score goes
  // unmarked. The blocking shot merges nothing, so the score at the end is the saved one.
  for (const Case& c : {Case{1234567, 2000000, false}, Case{2000000, 2000000, true},
                        Case{2500000, 2000000, true}}) {
    SCOPED_TRACE(c.score);
    // Each case needs its own app, because the save is read at launch.
    Harness h;
    SaveSpec save = almost_full();
    save.score = c.score;
    save.best = c.best;
    block_the_board(h, save);
    h.tap("Node_GameOver1/Button_no");
    EXPECT_EQ(h.shown("Label_GO_newBest"), c.marked);
  }
}

// No video has been loaded here, so the tap carries out the continue at once. The emptied cells
// then go through a turn cycle of their own, compaction first, and the lanes come back only when
// that cycle ends.
TEST(GameOver, AContinueWithoutAVideoEmptiesTwelveCellsAndHoldsTheLanesUntilItsTurnEnd) {
  Harness h;
  block_the_board(h);
  h.tap("Button_continue");
  EXPECT_FALSE(h.shown("Node_GameOver1"));
  EXPECT_EQ(h.g().gameover, 0);
  EXPECT_EQ(fields(h)["btnContinueDontFail"], 0);
  EXPECT_FALSE(fields(h)["Timer_GO"].get<bool>());
  for (auto [lane, row] : kContinueCells) {
    EXPECT_EQ(cell(h, lane, row), 0) << lane << "," << row;
    EXPECT_EQ(h.text("lbl_" + std::to_string(lane) + "_" + std::to_string(row)), "0");
  }
  // Lane 1 holds 2 3 4 5 6 7 2 and loses rows 1, 3 and 5, which leaves 3 5 7 2 once compacted. The
  // 3 is therefore still in row 2 here and in row 1 after the next step.
  EXPECT_EQ(cell(h, 1, 2), 3);  // not one of the twelve
  EXPECT_FALSE(lanes_enabled(h));
  h.advance(0.11);  // the compaction
  EXPECT_EQ(cell(h, 1, 1), 3);
  EXPECT_FALSE(lanes_enabled(h));
  h.advance(10.0);
  hide_the_ad_pulses(h);
  EXPECT_FALSE(h.app().animating());
  EXPECT_EQ(h.g().gameover, 0);
  EXPECT_TRUE(lanes_enabled(h));
  EXPECT_FALSE(h.shown("Node_GameOver2"));
}

TEST(GameOver, AContinueWithAVideoWaitsForItsRewardWithTheCountdownPaused) {
  Harness h;
  block_the_board(h);
  // With a video loaded, the continue waits for the reward instead of happening on the tap.
  h.ads().complete_load();
  h.advance(2.5);  // 8.5 s left
  h.tap("Button_continue");
  EXPECT_TRUE(called(h, "ads.show_rewarded"));
  EXPECT_EQ(fields(h)["btnContinueDontFail"], 1);
  EXPECT_FALSE(lanes_enabled(h));  // still blocked: a tap could only start a turn over nothing
  // Longer than the 8.5 s left, so a countdown that ran on would have brought up the final panel.
  h.advance(20.0);                 // a long video
  EXPECT_TRUE(h.shown("Node_GameOver1"));
  EXPECT_FALSE(h.shown("Node_GameOver2"));
  EXPECT_EQ(h.text("Label_GO_remainingTime"), "8");
  h.cmd("ad reward");
  EXPECT_FALSE(h.shown("Node_GameOver1"));
  EXPECT_EQ(h.g().gameover, 0);
  EXPECT_EQ(cell(h, 3, 1), 0);
  EXPECT_FALSE(lanes_enabled(h));  // the continue's cycle runs
  // Closing after the reward must not release the lanes early: they still wait for the cycle.
  h.cmd("ad close");
  EXPECT_FALSE(lanes_enabled(h));
  h.advance(10.0);
  EXPECT_TRUE(lanes_enabled(h));
  EXPECT_FALSE(h.g().reward.has_value());  // no presentation: nothing paid for the video
}

TEST(GameOver, AContinueVideoClosedEarlyKeepsTheOfferAndItsCountdownGoesOnFromWhereItWas) {
  Harness h;
  block_the_board(h);
  h.ads().complete_load();
  // 11 - 3 leaves 8 s, and the 5 s of video do not count. After the close, 7.9 s leave 0.1, shown
  // as 0, and another 0.2 s passes the end.
  h.advance(3.0);  // 8 s left
  h.tap("Button_continue");
  h.advance(5.0);
  h.cmd("ad close");
  EXPECT_EQ(fields(h)["btnContinueDontFail"], 0);
  EXPECT_TRUE(h.shown("Node_GameOver1"));
  EXPECT_EQ(h.g().gameover, 1);
  // The closed video is used up, so a new one is requested for the next try.
  EXPECT_TRUE(called(h, "ads.load_rewarded"));
  h.advance(7.9);
  EXPECT_TRUE(h.shown("Node_GameOver1"));
  EXPECT_EQ(h.text("Label_GO_remainingTime"), "0");
  h.advance(0.2);
  EXPECT_TRUE(h.shown("Node_GameOver2"));
}

TEST(GameOver, AContinueCarriedOutOverTheFinalPanelHidesIt) {
  Harness h;
  block_the_board(h);
  h.ads().complete_load();
  h.tap("Button_continue");
  h.tap("Node_GameOver1/Button_no");  // behind the video, as only a script can
  EXPECT_TRUE(h.shown("Node_GameOver2"));
  // The decline has already swapped the panels, so the reward has to hide the final panel and not
  // just the offer.
  h.cmd("ad reward");
  EXPECT_FALSE(h.shown("Node_GameOver2"));
  EXPECT_FALSE(h.shown("Node_GameOver1"));
}

TEST(GameOver, TheRestartKeepsTheBestScoreAndTheDiamondsAndResetsThePrices) {
  Harness h;
  SaveSpec save = almost_full();
  save.level = "B";
  save.multiplier = 5;
  save.max_octa = 12;
  block_the_board(h, save);
  // The price follows the multiplier: 320 + 5 = 325 here, and 320 + 1 = 321 after the restart sets
  // it back to 1.
  EXPECT_EQ(h.text("lbl_cost_hammer"), "325");
  EXPECT_EQ(h.text("lbl_level2"), "B");
  EXPECT_FALSE(h.node("btn_undo")["enabled"].get<bool>()) << "no undo under the offer";
  h.tap("Node_GameOver1/Button_no");
  h.recorder().take_sounds();
  h.tap("btn_restart");
  EXPECT_EQ(h.state()["sounds"], json::array({"startup"}));
  EXPECT_FALSE(h.shown("Node_GameOver2"));
  EXPECT_TRUE(lanes_enabled(h));
  EXPECT_FALSE(h.node("btn_undo")["enabled"].get<bool>());  // its cell is gone
  EXPECT_EQ(board_of(h), Board{});
  EXPECT_EQ(h.text("lbl_3_4"), "0");
  EXPECT_EQ(h.text("lbl_score"), "0");
  EXPECT_EQ(h.text("lbl_scoreMultiplier"), "x1");
  EXPECT_EQ(h.text("lbl_level2"), "A");
  EXPECT_EQ(h.text("lbl_bestScore"), "2.000.000");
  EXPECT_EQ(h.text("lbl_cost_hammer"), "321");
  EXPECT_EQ(h.text("lbl_cost_swap"), "336");
  EXPECT_EQ(h.g().myLevel, "A");
  EXPECT_EQ(h.g().maxOcta, 0);
  EXPECT_EQ(h.g().numbers, (std::array<int, 6>{2, 3, 4, 5, 6, 7}));
  // No time passes between the restart tap and this read, so the save has to be written by the tap
  // itself.
  std::ifstream in(h.save_path());
  std::stringstream text;
  text << in.rdbuf();
  json saved = json::parse(text.str());
  EXPECT_EQ(saved["score"], 0);
  EXPECT_EQ(saved["bestScore"], 2000000);
  EXPECT_EQ(saved["myDiamonds"], 40);
  EXPECT_EQ(saved["myScoreMultiplier"], 1);
  // A shot after the restart shows that the new game really plays and does not end at once.
  h.tap("btn_lane2");
  h.advance(0.5);
  EXPECT_EQ(h.g().gameover, 0);
}

}  // namespace
