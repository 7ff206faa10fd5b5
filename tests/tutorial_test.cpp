/*
 * Plays the tutorial through the whole app, with taps on named nodes and a clock moved by the
 * harness. A save with score zero and an empty board starts it; a score or blocks on the board
 * keep it away. Each guided turn leaves one lane enabled and shows its first line at the turn end,
 * while the second line and the visible step follow 0.3 s later. The tests read nodes, labels and
 * the state's fields to check that order, including taps that come before the start button or
 * inside the 0.3 s gap.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "game_fixture.h"

namespace {

using nlohmann::json;

constexpr double kFrame = 1.0 / 60;

// Both scores are set to zero because a default SaveSpec counts as a game in play and skips the
// tutorial.
SaveSpec first_game() {
  SaveSpec s;
  s.score = 0;
  s.best = 0;
  return s;
}

// Launches to the game screen with the start panel still up.
void launch(Harness& h, const SaveSpec& save) {
  h.write_save(save.text());
  h.launch();
  h.advance(9.5);
  // A failed ASSERT leaves only this helper, so the calling test goes on and may report further
  // failures.
  ASSERT_EQ(h.app().screen_name(), "Scn_Home");
}

void start_tutorial(Harness& h, const SaveSpec& save = first_game()) {
  launch(h, save);
  h.tap("Button_start");
  h.advance(0.5);
  h.state();
}

// Lists the lanes in rising order, so the result can be compared directly with a literal vector.
std::vector<int> enabled_lanes(Harness& h) {
  std::vector<int> out;
  for (int lane = 1; lane <= 5; ++lane)
    if (h.node("btn_lane" + std::to_string(lane))["enabled"].get<bool>()) out.push_back(lane);
  return out;
}

json fields(Harness& h) {
  return h.state()["fields"];
}

// Runs frame by frame until the turn that is resolving has ended.
void to_turn_end(Harness& h) {
  // Gives up after 300 frames, which is 5 s, so a turn that never ends fails the assertion below
  // instead of hanging the test. With no turn running it returns without moving the clock.
  for (int i = 0; i < 300 && fields(h)["cycle_running"].get<bool>(); ++i) h.advance(kFrame);
  ASSERT_FALSE(fields(h)["cycle_running"].get<bool>());
}

TEST(Tutorial, TheGuidedGameTakesFourTurnsAndEndsAtTwenty) {
  Harness h;
  start_tutorial(h);
  json f = fields(h);
  EXPECT_EQ(f["training_mode"], 1);
  EXPECT_EQ(f["training_mode_step"], 2);
  EXPECT_EQ(f["nextNumber"], 2);
  EXPECT_EQ(h.text("Sprite_next/Label"), "2A");
  EXPECT_TRUE(h.shown("Node_training"));
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(h.shown("Rect_training" + std::to_string(i)));
  EXPECT_EQ(h.text("Label_training"), "Tap to Shoot!");
  EXPECT_EQ(h.text("Label_training2"), "");
  EXPECT_TRUE(h.shown("Spr_finger"));

  struct Turn {
    int lane;
    const char* first;
    const char* second;
    int step_after;
    const char* next;  // the preview once the turn has ended
    std::vector<int> lanes_after;
  };
  // The shots make a fixed board: 2A into lane 2, a second 2A merging there to 4A, a 4A into lane
  // 4, and a last 4A into lane 3 between the two others. That one merges with both neighbours into
  // 16A, so the score is 4 + 16 = 20.
  const Turn turns[] = {
      {2, "Very Nice!", "Now Merge Same Blocks", 3, "2A", {2}},
      {2, "Let's Make a Combo!", "To Get a Bonus Block", 4, "4A", {4}},
      {4, "Let's Make a Combo!", "To Get a Bonus Block", 5, "4A", {3}},
      {3, "Fantastic!", "Let's Play", 5, "4A", {1, 2, 3, 4, 5}},
  };
  int turn_no = 0;
  for (const Turn& t : turns) {
    SCOPED_TRACE("turn " + std::to_string(++turn_no));
    h.tap("btn_lane" + std::to_string(t.lane));
    to_turn_end(h);
    EXPECT_EQ(h.text("Label_training"), t.first);
    EXPECT_EQ(h.text("Label_training2"), "");
    // The lanes change at the turn end itself, before the second line appears, so a quick tap
    // already meets the next turn's lane.
    EXPECT_EQ(enabled_lanes(h), t.lanes_after);
    h.advance(0.3);
    EXPECT_EQ(h.text("Label_training2"), t.second);
    EXPECT_EQ(fields(h)["training_mode_step"], t.step_after);
    EXPECT_EQ(h.text("Sprite_next/Label"), t.next);
  }
  EXPECT_EQ(h.g().score, 20);
  EXPECT_EQ(h.g().bestScore, 20);
  EXPECT_EQ(cell(h, 3, 1), 5);  // "16A"
  f = fields(h);
  EXPECT_EQ(f["training_mode"], 0);
  EXPECT_EQ(f["nextNumber"], 3);  // not drawn anew at step 5
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(h.shown("Rect_training" + std::to_string(i)));
  EXPECT_FALSE(h.shown("Spr_finger"));

  // The last lines stay up for a while after the fourth turn; their removal goes with the move
  // from step 5 to step 6.
  h.advance(2);
  EXPECT_EQ(h.text("Label_training"), "");
  EXPECT_EQ(h.text("Label_training2"), "");
  EXPECT_EQ(fields(h)["training_mode_step"], 6);

  // From here the draws come from the spawn set again.
  h.random().queue(4);  // id 6
  h.tap("btn_lane5");
  to_turn_end(h);
  EXPECT_EQ(fields(h)["nextNumber"], 6);
}

// The window and the page draw a frame only when the revision moved or
// something animates; over one loop the finger they draw must move.
TEST(Tutorial, TheFingerMovesInTheFramesAWindowDraws) {
  Harness h;
  start_tutorial(h);
  ASSERT_TRUE(h.shown("Spr_finger"));
  std::uint64_t drawn = h.app().revision();
  // A set keeps equal entries once, so a finger that stands still adds just one, however many
  // frames are drawn.
  std::set<std::pair<float, int>> fingers;  // height and opacity of each drawn finger
  int frames = 0;
  for (double t = 0; t < 1.4; t += kFrame) {
    h.advance(kFrame);
    // Skips a frame under the same condition as a window would, so movement that fails to report
    // itself lowers the frame count.
    if (h.app().revision() == drawn && !h.app().animating()) continue;
    drawn = h.app().revision();
    ++frames;
    for (const scene::DrawItem& d : h.app().draw())
      if (d.picture == "finger") fingers.insert({d.rect.y, d.color.a});
  }
  // 1.4 s at 60 frames a second is about 84 frames, so nearly all of them must be drawn.
  EXPECT_GE(frames, 80);
  EXPECT_GE(fingers.size(), 20U);
}

TEST(Tutorial, AScreenStartWithAScoreSkipsItAndLeavesEveryLane) {
  Harness h;
  start_game(h, {});
  EXPECT_EQ(fields(h)["training_mode"], 0);
  EXPECT_FALSE(h.shown("Node_training"));
  EXPECT_EQ(enabled_lanes(h), (std::vector<int>{1, 2, 3, 4, 5}));
  h.tap("btn_lane1");
  to_turn_end(h);
  EXPECT_EQ(h.text("Label_training"), "");
  EXPECT_EQ(enabled_lanes(h), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(Tutorial, ATurnEndAtStepOneGivesLaneTwoAndTheFingerWithoutText) {
  Harness h;
  launch(h, first_game());
  EXPECT_EQ(fields(h)["training_mode_step"], 1);
  // The lanes already take taps while the start panel is up, so a turn can end before the tutorial
  // has shown its first text.
  h.tap("btn_lane2");  // before the start button
  to_turn_end(h);
  EXPECT_EQ(fields(h)["training_mode_step"], 2);
  EXPECT_EQ(enabled_lanes(h), (std::vector<int>{2}));
  EXPECT_TRUE(h.shown("Spr_finger"));
  EXPECT_EQ(h.text("Label_training"), "");
  EXPECT_EQ(h.text("Label_training2"), "");

  h.tap("Button_start");
  h.advance(0.5);
  EXPECT_EQ(h.text("Label_training"), "Tap to Shoot!");
  // The start button adds the missing text but does not move the step on a second time.
  EXPECT_EQ(fields(h)["training_mode_step"], 2);
  EXPECT_EQ(enabled_lanes(h), (std::vector<int>{2}));
}

TEST(Tutorial, ItsOneLaneIsTheOnlyOneFromTheGamesStart) {
  Harness h;
  launch(h, first_game());
  h.tap("Button_start");
  // Checked sooner after the start than in the other tests, to show that the limit to one lane is
  // in place early.
  h.advance(0.3);
  EXPECT_EQ(enabled_lanes(h), (std::vector<int>{2}));
  EXPECT_EQ(h.tap("btn_lane1")["ignored"], "disabled");
  h.tap("btn_lane2");
  to_turn_end(h);
  EXPECT_EQ(h.text("Label_training"), "Very Nice!");
  EXPECT_EQ(enabled_lanes(h), (std::vector<int>{2}));
}

TEST(Tutorial, ALandingWithinPointThreeSecondsOfATurnEndTakesTheBlockOfItsTurn) {
  Harness h;
  start_tutorial(h);
  h.tap("btn_lane2");
  to_turn_end(h);  // the second line comes 0.3 s from here; the game's step is already taken
  h.tap("btn_lane2");
  h.advance(0.16);  // landed under the first 2A
  // The second shot already draws the 4A of its own turn, although the visible step still reads 2.
  EXPECT_EQ(fields(h)["nextNumber"], 3);
  EXPECT_EQ(fields(h)["training_mode_step"], 2);
  // Now 0.36 s after the first turn end, so its delayed step has arrived.
  h.advance(0.2);
  EXPECT_EQ(fields(h)["training_mode_step"], 3);
}

TEST(Tutorial, ABoardWithBlocksAtScoreZeroIsAGameInPlayWithoutTheTutorial) {
  SaveSpec full_lane = first_game();
  // This fills lane 2, the one lane the tutorial would leave open. Its bottom block is a 6, so the
  // tutorial's opening 2A could not be shot there.
  full_lane.board[1] = {4, 5, 6, 7, 4, 5, 6};
  SaveSpec nearly_blocked = first_game();
  for (int lane = 1; lane <= 5; ++lane)
    for (int row = 1; row <= 7; ++row)
      nearly_blocked.board[lane - 1][row - 1] = 4 + (lane * 3 + row) % 4;
  // Opens the board's single free cell, row 7 of lane 2.
  nearly_blocked.board[1][6] = 0;
  for (const SaveSpec& save : {full_lane, nearly_blocked}) {
    Harness h;
    launch(h, save);
    h.tap("Button_start");
    h.advance(0.5);
    EXPECT_EQ(fields(h)["training_mode"], 0);
    EXPECT_EQ(enabled_lanes(h), (std::vector<int>{1, 2, 3, 4, 5}));
  }
}

}  // namespace
