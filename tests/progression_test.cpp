#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "game_fixture.h"
#include "shell/home_screen.h"

namespace {

using nlohmann::json;

// The screen's fields, read without draining the sounds and calls.
json fields(Harness& h) {
  return h.app().screen_fields();
}

json popup_fields(Harness& h) {
  return fields(h)["ScnNewBlock"];
}

// Lane 1 climbs from `top` down by one id a row; a shot of the lowest id
// below it merges up the lane into top + 1.
struct Climb {
  int top;     // id in row 1, the highest block so far
  int rows;    // blocks in the lane
  double end;  // seconds from the tap to the turn end
};

SaveSpec climb_save(Climb c) {
  SaveSpec s;
  for (int r = 0; r < c.rows; ++r) s.board[0][r] = c.top - r;
  s.max_octa = c.top;
  s.level = data::Dict_numbers().tier_letter(c.top);
  s.multiplier = data::Dict_numbers().tier_multiplier(c.top);
  return s;
}

// Starts the game and plays the shot that makes a new highest block; the
// popup has just been created.
void reach(Harness& h, Climb c, SaveSpec save) {
  const int shot = c.top - c.rows + 1;
  int index = 0;
  for (int i = 0; i < 6; ++i)
    if (save.numbers[static_cast<std::size_t>(i)] == shot) index = i;
  start_game(h, save, index);
  h.tap("btn_lane1");
  h.advance(c.end);
  ASSERT_EQ(h.g().maxOcta, c.top + 1);
  ASSERT_FALSE(popup_fields(h).is_null()) << "no popup at the turn end";
}

// 256A over 128A over 64A over 32A; a 32A shot makes 512A.
constexpr Climb k512A{9, 4, 2.15};
// 512A down to 32A; a 32A shot makes 1B.
constexpr Climb k1B{10, 5, 2.61};
// 2B down to 64A, six blocks; a 64A shot pops in at row 7 and makes 4B.
constexpr Climb k4B{12, 6, 2.92};

// The 4B board with 2A blocks in other lanes, none next to lane 1's chain.
SaveSpec four_b_with_small_blocks() {
  SaveSpec s = climb_save(k4B);
  s.board[1] = {3, 2, 4, 2, 0, 0, 0};
  s.board[2] = {2, 0, 0, 0, 0, 0, 0};
  s.board[4] = {5, 2, 0, 0, 0, 0, 0};
  return s;
}

// The row's pictures as drawn: the blocks and the lock, in the band of the card they climb in.
std::vector<scene::DrawItem> row_pictures(Harness& h) {
  std::vector<scene::DrawItem> out;
  for (const scene::DrawItem& d : h.app().scene().draw()) {
    const float y = d.rect.centre().y;
    if ((d.picture == "block" || d.picture == "lock") && y > 300 && y < 500) out.push_back(d);
  }
  return out;
}

TEST(Progression, ThePopupsRowClimbsInsideItsCardAndItsLockFades) {
  Harness h;
  reach(h, k512A, climb_save(k512A));
  const scene::Rect card = h.app().scene().lookup("ScnNewBlock/Node_card").node->world_rect();
  std::set<int> lock_alphas;
  for (int frame = 0; frame < 60; ++frame) {
    for (const scene::DrawItem& d : row_pictures(h)) {
      if (d.color.a == 0) continue;
      const float grown = (d.rect.w * d.scale - d.rect.w) / 2;
      EXPECT_GE(d.rect.x - grown, card.x) << d.picture << " in frame " << frame;
      EXPECT_LE(d.rect.x + d.rect.w + grown, card.x + card.w) << d.picture << " in frame " << frame;
      if (d.picture == "lock") lock_alphas.insert(d.color.a);
    }
    h.advance(1.0 / 60);
  }
  EXPECT_GT(lock_alphas.size(), 3U) << "the lock fades over frames";
  EXPECT_FALSE(h.shown("ScnNewBlock/Sprite_lock"));
}

TEST(Progression, Reaching512AOffers51AndGivesTheLanesBackWithoutNotices) {
  Harness h;
  reach(h, k512A, climb_save(k512A));
  EXPECT_TRUE(h.shown("ScnNewBlock"));
  EXPECT_EQ(h.text("ScnNewBlock/Lbl_4"), "+51");
  EXPECT_EQ(h.text("ScnNewBlock/Lbl_2"), "New highest block!");
  EXPECT_FALSE(h.shown("ScnNewBlock/Label_Goal"));
  EXPECT_EQ(h.g().newMaxOcta, 0);
  EXPECT_EQ(fields(h)["newMaxOctaUnlocked"], 1);
  std::vector<std::string> sounds = h.state()["sounds"];
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.back(), "newMaxOcta");
  // The row: 1B to aim for, the new 512A (locked until the climb), 256A and 128A.
  EXPECT_EQ(h.text("ScnNewBlock/Sprite_Max4/Label"), "1B");
  EXPECT_EQ(h.text("ScnNewBlock/Sprite_Max3/Label"), "512A");
  EXPECT_EQ(h.text("ScnNewBlock/Sprite_Max2/Label"), "256A");
  EXPECT_EQ(h.text("ScnNewBlock/Sprite_Max1/Label"), "128A");
  EXPECT_TRUE(h.shown("ScnNewBlock/Sprite_lock"));
  h.advance(1.0);
  EXPECT_EQ(h.g().numbers, (std::array<int, 6>{2, 3, 4, 5, 6, 7}));
  EXPECT_FALSE(lanes_enabled(h));
  h.tap("ScnNewBlock/Button_no");
  EXPECT_EQ(h.g().reward, 51);
  EXPECT_TRUE(popup_fields(h).is_null());
  h.advance(2.1);  // the presentation ends
  EXPECT_EQ(h.g().myDiamonds, 51);
  EXPECT_FALSE(h.shown("Node_RewardedAnim"));
  EXPECT_FALSE(h.shown("Node_NewMax"));
  EXPECT_TRUE(lanes_enabled(h));
}

TEST(Progression, TheRowClimbsHalfASecondAfterTheOpeningOverPointThree) {
  Harness h;
  reach(h, k512A, climb_save(k512A));
  // The popup was created 0.01 s ago.
  h.advance(0.48);
  EXPECT_FLOAT_EQ(h.node("ScnNewBlock/Sprite_Max3")["x"].get<float>(), 456);
  EXPECT_TRUE(h.shown("ScnNewBlock/Label2"));
  h.advance(0.02);
  EXPECT_FALSE(h.shown("ScnNewBlock/Sprite_lock"));
  EXPECT_FALSE(h.shown("ScnNewBlock/Label2"));
  h.advance(0.14);  // half-way in time, a quarter of the way by the ease-in
  EXPECT_NEAR(h.node("ScnNewBlock/Sprite_Max3")["x"].get<float>(), 456 - 168 * 0.25, 3);
  h.advance(0.2);
  struct Place {
    const char* sprite;
    float x, y, scale;
  };
  for (Place p : {Place{"Sprite_Max1", -48, 421, 1}, Place{"Sprite_Max2", 120, 421, 1},
                  Place{"Sprite_Max3", 288, 400, 1.5f}, Place{"Sprite_Max4", 456, 421, 1}}) {
    json n = h.node(std::string("ScnNewBlock/") + p.sprite);
    EXPECT_FLOAT_EQ(n["x"].get<float>(), p.x) << p.sprite;
    EXPECT_FLOAT_EQ(n["y"].get<float>(), p.y) << p.sprite;
    EXPECT_FLOAT_EQ(n["scale"].get<float>(), p.scale) << p.sprite;
  }
}

TEST(Progression, TheFirstBlockOfTierBUnlocksTheStageAndRaisesThePrices) {
  Harness h;
  reach(h, k1B, climb_save(k1B));
  EXPECT_EQ(h.text("ScnNewBlock/Lbl_1"), "Stage -B- Unlocked");
  EXPECT_EQ(h.text("ScnNewBlock/Lbl_2"), "Score Multiplier is now:   x5");
  EXPECT_EQ(h.text("ScnNewBlock/Lbl_4"), "+55");
  EXPECT_TRUE(h.shown("ScnNewBlock/Label_Goal"));
  EXPECT_EQ(h.g().myScoreMultiplier, 5);
  EXPECT_EQ(h.g().myLevel, "B");
  json saved = json::parse(file_text(h.save_path()));
  EXPECT_EQ(saved["myScoreMultiplier"], 5);
  EXPECT_EQ(saved["myLevel"], "B");
  h.advance(1.0);
  h.tap("ScnNewBlock/Button_no");
  EXPECT_EQ(h.text("lbl_scoreMultiplier"), "x5");
  EXPECT_EQ(h.text("lbl_level2"), "B");
  h.advance(2.1);
  EXPECT_EQ(h.text("lbl_cost_hammer"), "325");
  EXPECT_EQ(h.text("lbl_cost_swap"), "340");
  EXPECT_FALSE(h.shown("Node_NewMax"));
  EXPECT_TRUE(lanes_enabled(h));
  h.advance(1.0);
  EXPECT_EQ(h.g().myDiamonds, 55);
}

TEST(Progression, Block4BMovesTheSpawnSetAndItsNoticesRemoveEvery2A) {
  Harness h;
  reach(h, k4B, four_b_with_small_blocks());
  EXPECT_EQ(h.text("ScnNewBlock/Lbl_4"), "+55");
  h.advance(1.0);
  EXPECT_EQ(h.g().numbers, (std::array<int, 6>{3, 4, 5, 6, 7, 8}));
  h.tap("ScnNewBlock/Button_no");
  h.advance(2.0);  // the presentation ends and the new-block notice opens
  EXPECT_TRUE(h.shown("Node_NewMax"));
  EXPECT_FALSE(h.shown("Node_RewardedAnim"));
  EXPECT_EQ(h.text("Node_NewMax/Sprite_Max2/Label"), "128A");
  EXPECT_EQ(fields(h)["newMaxOctaUnlocked"], 0);
  EXPECT_EQ(h.node("Node_Sprites")["z"], 0);
  EXPECT_FALSE(lanes_enabled(h));
  std::vector<std::string> sounds = h.state()["sounds"];
  EXPECT_EQ(sounds.back(), "AddedEliminated");
  h.tap("Node_NewMax/Button_yes1");
  EXPECT_FALSE(h.shown("Node_NewMax"));
  EXPECT_TRUE(h.shown("Node_NewMin"));
  EXPECT_EQ(h.text("Node_NewMin/Sprite_Max2/Label"), "2A");
  EXPECT_EQ(h.state()["sounds"], json::array({"click", "AddedEliminated"}));
  h.tap("Node_NewMin/Button_yes2");
  EXPECT_FALSE(h.shown("Node_NewMin"));
  EXPECT_EQ(cell(h, 2, 2), 0);
  EXPECT_EQ(h.text("lbl_2_2"), "0");
  EXPECT_EQ(cell(h, 3, 1), 0);
  h.advance(1.0);
  EXPECT_EQ(board_of(h), (Board{{{13, 0, 0, 0, 0, 0, 0},
                                 {3, 4, 0, 0, 0, 0, 0},
                                 {0, 0, 0, 0, 0, 0, 0},
                                 {0, 0, 0, 0, 0, 0, 0},
                                 {5, 0, 0, 0, 0, 0, 0}}}));
  EXPECT_TRUE(lanes_enabled(h));
  EXPECT_EQ(h.g().myDiamonds, 55);
}

TEST(Progression, TheLanesStayOffFromTheVideoThroughTheNoticesToTheRemovalsTurnEnd) {
  Harness h;
  reach(h, k4B, four_b_with_small_blocks());
  h.ads().complete_load();
  h.advance(1.0);
  h.tap("ScnNewBlock/Button_yes");
  h.cmd("ad reward");
  h.cmd("ad close");
  EXPECT_FALSE(lanes_enabled(h));  // the presentation holds them
  h.advance(2.0);
  ASSERT_TRUE(h.shown("Node_NewMax"));
  EXPECT_FALSE(lanes_enabled(h));  // and then the notice
  h.tap("Node_NewMax/Button_yes1");
  h.tap("Node_NewMin/Button_yes2");
  EXPECT_FALSE(lanes_enabled(h));
  h.advance(0.2);
  EXPECT_FALSE(lanes_enabled(h));
  h.advance(1.0);
  EXPECT_TRUE(lanes_enabled(h));
  h.advance(2.0);
  EXPECT_EQ(h.g().myDiamonds, 165);
}

TEST(Progression, WithNoVideoTheTenAttemptsPayTheTripleRewardAfterTenSeconds) {
  Harness h;
  reach(h, k512A, climb_save(k512A));
  h.advance(1.0);
  h.tap("ScnNewBlock/Button_yes");
  EXPECT_TRUE(h.shown("ScnNewBlock/Node_Loading"));
  std::vector<std::string> calls = h.state()["calls"];
  EXPECT_NE(std::find(calls.begin(), calls.end(), "ads.hide_banner"), calls.end());
  h.advance(6.99);
  EXPECT_EQ(popup_fields(h)["ten_second_completed"], 0);
  h.advance(0.02);
  EXPECT_EQ(popup_fields(h)["ten_second_completed"], 1);
  h.advance(2.97);
  EXPECT_FALSE(h.shown("Node_RewardedAnim"));
  h.advance(0.02);  // ten seconds after the tap
  EXPECT_TRUE(h.shown("Node_RewardedAnim"));
  EXPECT_EQ(h.g().reward, 153);
  EXPECT_TRUE(popup_fields(h).is_null());
  h.advance(6.0);
  EXPECT_EQ(h.g().myDiamonds, 153);
  EXPECT_TRUE(lanes_enabled(h));
}

// A video that loads during the polling: within the first seven attempts it
// is shown and pays through its reward; later it is shown and the triple
// reward is paid at once, its own reward paying nothing more.
struct LateVideo {
  double ready_after;  // seconds after the tap
  bool paid_at_show;
};

void PrintTo(const LateVideo& c, std::ostream* os) {
  *os << "video ready " << c.ready_after << " s after the tap";
}

class ProgressionLateVideo : public testing::TestWithParam<LateVideo> {};

TEST_P(ProgressionLateVideo, IsShownAtTheNextAttemptAndPaysTripleOnce) {
  const LateVideo c = GetParam();
  Harness h;
  reach(h, k512A, climb_save(k512A));
  h.advance(1.0);
  h.tap("ScnNewBlock/Button_yes");
  h.advance(c.ready_after);
  h.ads().complete_load();
  h.recorder().take_calls();
  h.advance(1.0);
  std::vector<std::string> calls = h.state()["calls"];
  ASSERT_NE(std::find(calls.begin(), calls.end(), "ads.show_rewarded"), calls.end());
  EXPECT_EQ(h.shown("Node_RewardedAnim"), c.paid_at_show);
  if (c.paid_at_show)
    EXPECT_TRUE(popup_fields(h).is_null());
  else
    EXPECT_FALSE(h.shown("ScnNewBlock/Node_Loading"));
  h.cmd("ad reward");
  h.cmd("ad close");
  EXPECT_TRUE(h.shown("Node_RewardedAnim"));
  h.advance(6.0);
  EXPECT_EQ(h.g().myDiamonds, 153);
}

INSTANTIATE_TEST_SUITE_P(Attempts, ProgressionLateVideo,
                         testing::Values(LateVideo{2.5, false}, LateVideo{7.5, true}),
                         [](const auto& info) {
                           return info.param.paid_at_show ? std::string("after_seven_attempts")
                                                          : std::string("within_seven_attempts");
                         });

TEST(Progression, AVideoReadyAtTheTapIsShownAndItsRewardIsTripled) {
  Harness h;
  reach(h, k1B, climb_save(k1B));
  h.ads().complete_load();
  h.advance(1.0);
  h.tap("ScnNewBlock/Button_yes");
  EXPECT_FALSE(h.shown("ScnNewBlock/Node_Loading"));
  EXPECT_EQ(popup_fields(h)["stop_trying_to_load"], 1);
  h.cmd("ad reward");
  EXPECT_EQ(h.g().reward, 165);
  EXPECT_TRUE(popup_fields(h).is_null());
  EXPECT_EQ(fields(h)["returnFromAdBreakorPlayAd"], 1);
  h.cmd("ad close");
  h.advance(6.0);
  EXPECT_EQ(h.g().myDiamonds, 165);
}

TEST(Progression, APopupVideoClosedEarlyPaysNothingAndTheNoticesStillFollow) {
  Harness h;
  reach(h, k4B, four_b_with_small_blocks());
  h.ads().complete_load();
  h.advance(1.0);
  h.tap("ScnNewBlock/Button_yes");
  h.recorder().take_sounds();
  h.cmd("ad close");
  EXPECT_TRUE(popup_fields(h).is_null());
  EXPECT_TRUE(h.shown("Node_NewMax"));
  EXPECT_FALSE(lanes_enabled(h)) << "the notice holds them";
  std::vector<std::string> sounds = h.state()["sounds"];
  EXPECT_EQ(sounds.front(), "click");
  h.advance(5.0);
  EXPECT_EQ(h.g().myDiamonds, 0);
  EXPECT_FALSE(h.shown("Node_RewardedAnim"));
}

TEST(Progression, DiscardingThePopupCancelsItsPolling) {
  Harness h;
  reach(h, k512A, climb_save(k512A));
  h.advance(1.0);
  h.tap("ScnNewBlock/Button_yes");
  h.advance(2.0);
  home(h).hooks.discard_popups();
  h.advance(10.0);
  EXPECT_FALSE(h.shown("Node_RewardedAnim"));
  EXPECT_FALSE(h.g().reward.has_value());
  EXPECT_EQ(h.g().myDiamonds, 0);
}

TEST(Progression, APopupDiscardedDuringTheTurnEndsSecondIsNotBroughtBack) {
  Harness h;
  reach(h, k512A, climb_save(k512A));
  home(h).hooks.discard_popups();
  h.advance(1.0);
  EXPECT_TRUE(popup_fields(h).is_null());
  EXPECT_EQ(h.g().comboCounter, 0);  // the turn end's later steps still ran
}

TEST(Progression, AnAdvertBreakVideoDuringThePopupPaysOnlyTheBreak) {
  Harness h;
  start_game(h, climb_save(k512A), 4);
  home(h).game.set_adBreakCounter(99);
  h.ads().complete_load();
  h.tap("btn_lane1");
  h.advance(k512A.end + 1.0);  // the popup is shown and the break begins
  EXPECT_EQ(fields(h)["adBreak"], 1);
  h.advance(3.0);
  h.cmd("ad reward");
  h.cmd("ad close");
  EXPECT_EQ(h.g().reward, 23);
  h.advance(4.0);
  EXPECT_EQ(h.g().myDiamonds, 23);
}

}  // namespace
