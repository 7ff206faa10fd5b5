/*
 * Steps the harness's clock through the launch screens and checks the screen, sound, label and
 * taps at chosen moments.
 */
#include <gtest/gtest.h>

#include "harness.h"

namespace {

TEST(Launch, SplashThenLoadingThenGameScreen) {
  Harness h;
  h.launch();
  EXPECT_EQ(h.state()["screen"], "Scn_splash");
  h.advance(3.0);
  EXPECT_EQ(h.state()["screen"], "Scn_splash");
  h.advance(0.5);
  EXPECT_EQ(h.state()["screen"], "scn_loadAds");
  // The two steps bracket the change: the loading screen still shows 9.49 seconds after launch and
  // gives way at 9.5.
  h.advance(5.99);
  EXPECT_EQ(h.state()["screen"], "scn_loadAds");
  h.advance(0.01);
  EXPECT_EQ(h.state()["screen"], "Scn_Home");
}

TEST(Launch, LoadingScreenPlaysLaunchAndShowsItsLabelAfterItsFirstAnimation) {
  Harness h;
  h.launch();
  h.advance(3.5);
  nlohmann::json s = h.state();
  EXPECT_EQ(s["sounds"], nlohmann::json::array({"launch"}));
  EXPECT_FALSE(h.shown("Label_loading"));
  h.advance(2.0);
  EXPECT_TRUE(h.shown("Label_loading"));
  EXPECT_TRUE(h.state()["fields"]["Anim_zibbet1"].get<bool>());
}

TEST(Launch, LaunchSoundFollowsTheSoundSetting) {
  Harness h;
  h.g().sound = 0;
  h.launch();
  h.advance(4);
  EXPECT_TRUE(h.state()["sounds"].empty());
}

TEST(Launch, LaunchScreensIgnoreTaps) {
  Harness h;
  h.launch();
  // Steps of 64 give 16 rows of 9 taps, 144 in all, while the splash shows.
  for (float y = 0; y < 1024; y += 64)
    for (float x = 0; x < 576; x += 64) h.app().tap({x, y});
  h.advance(3.5);
  h.app().tap({288, 512});
  EXPECT_EQ(h.state()["screen"], "scn_loadAds");
}

}  // namespace
