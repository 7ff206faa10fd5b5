/*
 * Plays the advert flows through the whole game: taps and clock steps drive it, scripted advert
 * reports answer it, and the checks read the service calls, the screen's fields and the diamonds.
 * Two flows compete for one loaded video, the play-ad button paying 100 and the advert break
 * paying 23, so the amount paid shows which flow was served. Tests of the break set its counter to
 * 99, so that a single plain turn makes it due.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "shell/home_screen.h"

namespace {

using nlohmann::json;

json fields(Harness& h) {
  return h.app().screen_fields();
}

std::vector<std::string> calls(Harness& h) {
  return h.state()["calls"];
}

bool has(const std::vector<std::string>& v, const std::string& what) {
  return std::find(v.begin(), v.end(), what) != v.end();
}

// One shot into an empty lane, merging nothing: its turn end comes 0.30 s
// after the tap.
void plain_turn(Harness& h) {
  h.tap("btn_lane3");
  h.advance(0.30);
}

TEST(AdFlows, TheScreenStartSetsUpTheServiceShowsTheBannerAndAsksForAVideo) {
  Harness h;
  h.launch();
  h.advance(9.5);
  std::vector<std::string> c = calls(h);
  ASSERT_GE(c.size(), 3u);
  EXPECT_EQ(c[0], "ads.configure real banner-unit-placeholder rewarded-unit-placeholder");
  EXPECT_EQ(c[1], "ads.show_banner");
  EXPECT_EQ(c[2], "ads.load_rewarded");
  EXPECT_EQ(h.text("lbl_reward_ad"), "+100");
}

TEST(AdFlows, ThePlayAdButtonPays100ForAWatchedVideo) {
  Harness h;
  start_game(h, {});
  // Without a loaded video the tap would open the panel with its "No ads available" text instead.
  h.ads().complete_load();
  h.tap("btn_playAd");
  EXPECT_TRUE(h.shown("Node_btnPlayAd"));
  EXPECT_EQ(fields(h)["btnPlayAd"], 1);
  std::vector<std::string> c = calls(h);
  EXPECT_TRUE(has(c, "ads.hide_banner"));
  EXPECT_TRUE(has(c, "ads.show_rewarded"));
  EXPECT_FALSE(lanes_enabled(h));  // under the video
  // The reward is reported before the video closes. It sets the amount and starts the presentation
  // at once; the 100 diamonds are checked only after the presentation has ended.
  h.cmd("ad reward");
  EXPECT_FALSE(h.shown("Node_btnPlayAd"));
  EXPECT_EQ(fields(h)["btnPlayAd"], 0);
  EXPECT_EQ(h.g().reward, 100);
  EXPECT_TRUE(h.shown("Node_RewardedAnim"));
  EXPECT_FALSE(lanes_enabled(h));  // under the presentation
  h.cmd("ad close");
  EXPECT_TRUE(has(calls(h), "ads.load_rewarded"));
  h.advance(3.0);
  EXPECT_EQ(h.g().myDiamonds, 100);
  EXPECT_FALSE(h.shown("Node_RewardedAnim"));
  EXPECT_EQ(fields(h)["returnFromAdBreakorPlayAd"], 0);
  EXPECT_TRUE(lanes_enabled(h));
}

TEST(AdFlows, WithoutAVideoThePlayAdPanelSaysSoAndItsBackButtonClearsTheFlag) {
  Harness h;
  start_game(h, {});
  h.tap("btn_playAd");
  EXPECT_EQ(h.text("Node_btnPlayAd/Label"), "No ads available\nTry again later");
  h.tap("btn_PlayAd_back");
  EXPECT_FALSE(h.shown("Node_btnPlayAd"));
  EXPECT_TRUE(has(calls(h), "ads.show_banner"));
  EXPECT_EQ(fields(h)["btnPlayAd"], 0);
}

// The back button must withdraw the play-ad claim. The video loaded afterwards goes to the break,
// so the total has to be 23, with no 100 from the abandoned panel.
TEST(AdFlows, AfterThePlayAdPanelsBackButtonAnotherFlowsRewardPaysOnlyItsOwn) {
  Harness h;
  start_game(h, {});
  h.tap("btn_playAd");
  h.tap("btn_PlayAd_back");
  h.ads().complete_load();
  home(h).game.set_adBreakCounter(99);
  plain_turn(h);
  h.advance(3.0);
  h.cmd("ad reward");
  h.cmd("ad close");
  h.advance(3.0);
  EXPECT_EQ(h.g().myDiamonds, 23);
}

TEST(AdFlows, The100thTurnEndWithALoadedVideoStartsABreakThatPays23) {
  Harness h;
  start_game(h, {});
  h.ads().complete_load();
  home(h).game.set_adBreakCounter(99);
  // Takes away the calls made while the game started, so that the checks below see the break's
  // own.
  h.recorder().take_calls();
  plain_turn(h);
  EXPECT_EQ(fields(h)["adBreakCounter"], 0);
  EXPECT_EQ(fields(h)["adBreak"], 1);
  EXPECT_FALSE(lanes_enabled(h));
  // The steps bracket two moments after the turn end. The panel is still hidden at 0.99 s and
  // shown at 1.01 s; the video has not been asked for at 2.99 s and has been at 3.01 s.
  h.advance(0.99);
  EXPECT_FALSE(h.shown("Node_adBreak"));
  h.advance(0.02);
  EXPECT_TRUE(h.shown("Node_adBreak"));
  EXPECT_TRUE(has(calls(h), "ads.hide_banner"));
  h.advance(1.98);
  EXPECT_FALSE(has(calls(h), "ads.show_rewarded"));
  h.advance(0.02);
  EXPECT_TRUE(has(calls(h), "ads.show_rewarded"));
  h.cmd("ad reward");
  EXPECT_FALSE(h.shown("Node_adBreak"));
  EXPECT_EQ(h.g().reward, 23);
  EXPECT_EQ(h.g().myDiamonds, 23);  // below 50: at once
  h.cmd("ad close");
  h.advance(2.1);
  EXPECT_TRUE(lanes_enabled(h));
  EXPECT_FALSE(h.shown("Node_RewardedAnim"));
}

// A due break does not reset the counter until a video is there: the first turn takes it from 99
// to 100 and leaves the lanes live. The next turn end, already past 100, still starts the break,
// so being due cannot depend on hitting 100 exactly.
TEST(AdFlows, ABreakDueWithoutAVideoWaitsForAVideoAndTheCountGoesOn) {
  Harness h;
  start_game(h, {});
  home(h).game.set_adBreakCounter(99);
  plain_turn(h);
  EXPECT_EQ(fields(h)["adBreakCounter"], 100);
  EXPECT_TRUE(lanes_enabled(h));
  h.ads().complete_load();
  plain_turn(h);
  EXPECT_EQ(fields(h)["adBreakCounter"], 0);
  EXPECT_EQ(fields(h)["adBreak"], 1);
}

TEST(AdFlows, ABreakVideoClosedEarlyPaysNothingAndGivesTheLanesBack) {
  Harness h;
  start_game(h, {});
  h.ads().complete_load();
  home(h).game.set_adBreakCounter(99);
  plain_turn(h);
  // Three seconds after the turn end the break's video is up, so the close below ends that video
  // with no reward reported before it.
  h.advance(3.0);
  h.cmd("ad close");
  EXPECT_FALSE(h.shown("Node_adBreak"));
  EXPECT_EQ(fields(h)["adBreak"], 0);
  EXPECT_TRUE(lanes_enabled(h));
  h.advance(2.0);
  EXPECT_EQ(h.g().myDiamonds, 0);
}

// The play-ad tap uses up the only video before the break reaches its own. When the break's three
// seconds are over it finds none, and it must end by itself or the lanes would stay locked.
TEST(AdFlows, ABreakWhoseVideoAnotherFlowTookEndsInsteadOfStayingUp) {
  Harness h;
  start_game(h, {});
  h.ads().complete_load();
  home(h).game.set_adBreakCounter(99);
  plain_turn(h);
  h.tap("btn_playAd");  // within the break's first second the tool bar is live
  h.cmd("ad close");
  h.advance(3.0);
  EXPECT_FALSE(h.shown("Node_adBreak"));
  EXPECT_EQ(fields(h)["adBreak"], 0);
  EXPECT_TRUE(lanes_enabled(h));
}

TEST(AdFlows, AReportWithNoVideoWaitingChangesNothingAndPaysNothing) {
  Harness h;
  start_game(h, {});
  h.ads().complete_load();
  h.tap("btn_playAd");
  h.cmd("ad reward");
  // The first report has used up the claim, so the total stays at 100 instead of reaching 200, and
  // the extra report leaves a line in the log.
  h.cmd("ad reward");  // a second reward for the same video
  h.cmd("ad close");
  h.advance(3.0);
  EXPECT_EQ(h.g().myDiamonds, 100);
  std::vector<std::string> log = h.state()["log"];
  EXPECT_TRUE(has(log, "Ads: a reward with no video waiting for it, ignored"));
}

TEST(AdFlows, AVideoPaysOnlyTheFlowItWasShownFor) {
  Harness h;
  start_game(h, {});
  h.ads().complete_load();
  home(h).game.set_adBreakCounter(99);
  plain_turn(h);
  ASSERT_EQ(fields(h)["adBreak"], 1);  // the break waits for its panel
  h.tap("btn_playAd");                 // and the play-ad button takes the loaded video
  // The video is tied to the flow that showed it, not to the break that was already pending; the
  // reward is therefore 100 and not 23.
  EXPECT_EQ(fields(h)["video_for"], "PlayAd");
  h.cmd("ad reward");
  h.cmd("ad close");
  EXPECT_EQ(h.g().reward, 100);
  EXPECT_EQ(fields(h)["adBreak"], 1) << "the break was not paid by another flow's video";
  // Long enough to pass the break's three-second mark, where it looks for a video and finds the
  // only one spent.
  h.advance(6);
  EXPECT_EQ(h.g().myDiamonds, 100);
  EXPECT_EQ(fields(h)["adBreak"], 0) << "with no video left for it, the break ended";
  EXPECT_TRUE(lanes_enabled(h));
}

}  // namespace
