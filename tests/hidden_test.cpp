/*
 * Checks that hiding the game stops time for whatever is waiting: the continue offer, the gift's
 * reels and the advert break. Each of those tests brings its wait partway, hides, advances by far
 * more than the wait has left, shows again and expects the rest to take as long as before.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "shell/home_screen.h"

namespace {

// Out of sight, by the driver's commands as the window's and the page's
// events do: the clock stands, the sound is held, and every wait goes on
// from where it was once shown again.
class Hidden : public testing::Test {
 protected:
  void hide() { ASSERT_EQ(h.cmd("hide"), nlohmann::json({{"ok", true}})); }
  void show() { ASSERT_EQ(h.cmd("show"), nlohmann::json({{"ok", true}})); }
  double now() { return h.state()["time"].get<double>(); }

  Harness h;
};

TEST_F(Hidden, TheGameOverOfferCountsNothingDownUntilShown) {
  SaveSpec s;
  s.board = almost_full_board();
  start_game(h, s, 5);
  h.random().queue(4);
  h.tap("btn_lane5");
  h.advance(0.15);
  ASSERT_TRUE(h.shown("Node_GameOver1"));
  // 11 - 3.3 leaves 7.7 s, so the 60 s advanced while hidden would end the offer many times over.
  h.advance(3.3);  // 7.7 s left
  EXPECT_EQ(h.text("Label_GO_remainingTime"), "7");
  const double at = now();
  hide();
  EXPECT_TRUE(h.sound().paused());
  h.advance(60);
  EXPECT_EQ(now(), at);
  EXPECT_EQ(h.text("Label_GO_remainingTime"), "7");
  EXPECT_TRUE(h.shown("Node_GameOver1"));
  show();
  EXPECT_FALSE(h.sound().paused());
  h.advance(6.9);  // 0.8 s left
  EXPECT_EQ(h.text("Label_GO_remainingTime"), "0");
  EXPECT_TRUE(h.shown("Node_GameOver1"));
  h.advance(0.81);
  EXPECT_TRUE(h.shown("Node_GameOver2"));
}

TEST_F(Hidden, TheDailyGiftsReelsStandStill) {
  SaveSpec s;
  // The harness calendar stands at 5 March, which is also the default save date, so the gift needs
  // an older one.
  s.day = 1;
  s.month = 1;
  start_game(h, s);
  h.tap("btn_dailyGift");
  h.advance(0.25);
  const std::string reels = h.text("Label_100") + h.text("Label_10") + h.text("Label_1");
  hide();
  h.advance(5);
  EXPECT_EQ(h.text("Label_100") + h.text("Label_10") + h.text("Label_1"), reels);
  show();
  // The reels must move again, or the check above would also pass with reels that never turned.
  h.advance(0.25);
  EXPECT_NE(h.text("Label_100") + h.text("Label_10") + h.text("Label_1"), reels);
}

TEST_F(Hidden, AnAdvertBreakWaitsForTheGameToBeSeenBeforeItsVideo) {
  start_game(h, {});
  h.ads().complete_load();
  // One shot from this count brings the break; no button sets the counter, hence the direct
  // access.
  home(h).game.set_adBreakCounter(99);
  h.tap("btn_lane3");
  h.advance(0.30);
  h.advance(1.01);
  ASSERT_TRUE(h.shown("Node_adBreak"));
  // Forgets earlier calls, so that a video found below was asked for after the break appeared.
  h.recorder().take_calls();
  hide();
  h.advance(30);
  show();
  // The video is due within 2 s of shown time: not yet at 1.9 s, asked for by 2.0 s, with the 30
  // hidden seconds left out.
  h.advance(1.9);
  std::vector<std::string> calls = h.state()["calls"];
  EXPECT_TRUE(std::find(calls.begin(), calls.end(), "ads.show_rewarded") == calls.end());
  h.advance(0.1);
  calls = h.state()["calls"].get<std::vector<std::string>>();
  EXPECT_TRUE(std::find(calls.begin(), calls.end(), "ads.show_rewarded") != calls.end());
}

TEST_F(Hidden, HidingTwiceOrShowingAShownGameChangesNothing) {
  start_game(h, {});
  show();
  EXPECT_FALSE(h.sound().paused());
  hide();
  hide();
  // One show undoes both hides, so hiding is a state and not a count.
  show();
  EXPECT_FALSE(h.app().hidden());
  EXPECT_FALSE(h.sound().paused());
  EXPECT_EQ(h.cmd("hide now")["ok"], false);
}

}  // namespace
