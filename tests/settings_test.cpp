/*
 * Drives the game through the harness by tapping named buttons and sending commands, then checks
 * which panels show, what was played or called, and what the save file holds. Each reading of
 * state() hands over only the sounds and calls since the reading before it, so several tests read
 * it once and drop the result to start from an empty list.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game_fixture.h"

namespace {

using nlohmann::json;

// Reads the file anew at each call, so it sees the latest save; parsing throws if the file is
// absent or is not JSON.
json saved(Harness& h) {
  std::ifstream in(h.save_path());
  return json::parse(in);
}

// Gives the live node, so a test can raise a panel without the taps that normally lead to it.
scene::Node* node(Harness& h, const std::string& name) {
  return h.app().scene().lookup(name).node;
}

void start_tutorial(Harness& h) {
  SaveSpec save;
  save.score = 0;
  start_game(h, save);
}

TEST(Settings, TheMenuSubmitsSilentlyClicksShowsTheSwitchAndTheVersion) {
  Harness h;
  start_game(h, {});
  h.game_services().set_signed_in(true);
  h.tap("btn_menu");
  EXPECT_TRUE(h.shown("Node_settings"));
  EXPECT_FALSE(h.shown("Node_restartDialog"));
  EXPECT_EQ(h.text("lbl_version"), "V" BLOCKRISE_VERSION);
  EXPECT_FALSE(h.node("btn_sound")["pressed"].get<bool>());
  json s = h.state();
  EXPECT_EQ(s["sounds"], json::array({"click"}));
  EXPECT_EQ(s["calls"], json::array({"gs.initialise true false false \"\"", "gs.is_signed_in",
                                     "gs.submit_score leaderboard-placeholder 1"}));
  EXPECT_EQ(s["fields"]["scoresubmitted_invisible"], 1);
  h.tap("btn_settings_back");
  EXPECT_FALSE(h.shown("Node_settings"));
  // One click, not two: the menu's own was taken by the reading above, and this is the back
  // button's.
  EXPECT_EQ(h.state()["sounds"], json::array({"click"}));
}

TEST(Settings, SwitchingTheSoundOffThenOnPlaysNoClickAndSavesEachTime) {
  Harness h;
  start_game(h, {});
  h.tap("btn_menu");
  h.state();
  h.tap("btn_sound");
  // Pressed means the sound is off, the reverse of the saved value.
  EXPECT_TRUE(h.node("btn_sound")["pressed"].get<bool>());
  EXPECT_EQ(h.g().sound, 0);
  EXPECT_EQ(saved(h)["sound"], 0);
  h.tap("btn_sound");
  EXPECT_FALSE(h.node("btn_sound")["pressed"].get<bool>());
  EXPECT_EQ(h.g().sound, 1);
  EXPECT_EQ(saved(h)["sound"], 1);
  EXPECT_TRUE(h.state()["sounds"].empty());
}

TEST(Settings, WithTheSoundOffTheMenuOpensSilentlyWithTheSwitchPressed) {
  Harness h;
  SaveSpec save;
  save.sound = 0;
  start_game(h, save);
  h.tap("btn_menu");
  EXPECT_TRUE(h.node("btn_sound")["pressed"].get<bool>());
  h.tap("btn_settings_back");
  // Nothing was read since the start, so this covers both taps, opening and closing.
  EXPECT_TRUE(h.state()["sounds"].empty());
}

TEST(Settings, ContactRateLikeAndShareReachTheSystem) {
  Harness h;
  start_game(h, {});
  struct Case {
    const char* button;
    const char* call;
  };
  const Case cases[] = {
      {"btn_contact", "system.open_url mailto:support@example.com"},
      {"btn_rate", "system.open_url https://example.com/blockrise"},
      {"btn_like", "system.open_url https://example.com/blockrise"},
      {"btn_share",
       "system.share Share the game with friends | Blockrise | CHECK THIS GAME OUT:\n"
       "https://example.com/blockrise"},
  };
  h.tap("btn_menu");
  h.state();
  // The menu stays open throughout; reading the state after each tap pins exactly one call and one
  // click to each button.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    h.tap(c.button);
    json s = h.state();
    EXPECT_EQ(s["calls"], json::array({c.call}));
    EXPECT_EQ(s["sounds"], json::array({"click"}));
  }
}

TEST(Settings, AScreenThatStartedInTheTutorialSharesNothingButTheClick) {
  Harness h;
  start_tutorial(h);
  EXPECT_FALSE(h.state()["fields"]["share"].get<bool>());
  h.tap("btn_share");
  json s = h.state();
  EXPECT_TRUE(s["calls"].empty());
  EXPECT_EQ(s["sounds"], json::array({"click"}));
}

TEST(Settings, ContactRateAndTheSwitchCloseTheRestartDialogShareAndLikeLeaveIt) {
  struct Case {
    const char* button;
    bool closes;
  };
  const Case cases[] = {{"btn_contact", true},   {"btn_rate", true},
                        {"btn_sound", true},     {"btn_share", false},
                        {"btn_like", false},     {"btn_restart_no", true},
                        {"btn_restart1", false}, {"btn_settings_back", true}};
  Harness h;
  start_game(h, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    h.tap("btn_menu");
    h.tap("btn_restart1");
    EXPECT_TRUE(h.shown("Node_restartDialog"));
    h.tap(c.button);
    // Asks for the dialog's own flag, so hiding the settings panel around it would not be enough
    // to pass.
    EXPECT_EQ(h.node("Node_restartDialog")["visible"].get<bool>(), !c.closes);
    h.tap("btn_settings_back");
  }
}

TEST(Settings, TheRestartGoesThroughTheLaunchScreensIntoTheTutorialKeepingBestAndDiamonds) {
  Harness h;
  SaveSpec save;
  save.board[0] = {5, 6, 0, 0, 0, 0, 0};
  save.score = 40;
  save.best = 90;
  save.diamonds = 300;
  start_game(h, save);
  h.tap("btn_menu");
  h.tap("btn_restart1");
  // Drops the clicks of the two taps above, so the check for silence below concerns the confirming
  // tap alone.
  h.state();
  h.tap("btn_restart_yes");
  EXPECT_EQ(h.app().screen_name(), "Scn_splash");
  // Read while the splash screen is up: the reset is on disk before the home screen returns.
  const json file = saved(h);
  EXPECT_EQ(file["score"], 0);
  EXPECT_EQ(file["bestScore"], 90);
  EXPECT_EQ(file["myDiamonds"], 300);
  EXPECT_EQ(file["LanesArray"][1][1][2], 0);
  EXPECT_TRUE(h.state()["sounds"].empty());  // no click of its own
  h.advance(9.6);
  ASSERT_EQ(h.app().screen_name(), "Scn_Home");
  EXPECT_FALSE(h.shown("Node_settings"));
  EXPECT_EQ(h.state()["fields"]["training_mode"], 1);
  EXPECT_TRUE(h.shown("Node_Start"));
}

TEST(Settings, TheBackKeyOpensTheQuitConfirmationUnlessOneOfSixPanelsIsUp) {
  const char* panels[] = {"Node_settings", "Node_leaderboard", "Node_dailyGift",
                          "Node_hammer",   "Node_swap",        "Node_adBreak"};
  Harness h;
  start_game(h, {});
  for (const char* name : panels) {
    SCOPED_TRACE(name);
    scene::Node* panel = node(h, name);
    ASSERT_NE(panel, nullptr);
    // Raised directly and lowered again at the end of the round, so each panel is tested as the
    // only one holding the key back.
    panel->visible = true;
    ASSERT_TRUE(panel->shown());
    h.cmd("back");
    EXPECT_FALSE(h.shown("Node_backButton"));
    EXPECT_TRUE(panel->visible);  // the back key does not close it either
    panel->visible = false;
  }
  h.cmd("back");
  EXPECT_TRUE(h.shown("Node_backButton"));
  // A second press neither closes the confirmation nor quits.
  h.cmd("back");
  EXPECT_TRUE(h.shown("Node_backButton"));
  EXPECT_TRUE(h.state()["sounds"].empty());
}

TEST(Settings, TheQuitConfirmationComesOverOtherPanelsAndQuitsWithoutSaving) {
  Harness h;
  start_game(h, {});
  // Not one of the six panels that hold the back key off.
  node(h, "Node_GameOver2")->visible = true;
  h.cmd("back");
  EXPECT_TRUE(h.shown("Node_backButton"));
  h.tap("btn_quit_no");
  EXPECT_FALSE(h.shown("Node_backButton"));
  // With the file gone, any save made on the way out would bring it back and fail the last check.
  std::filesystem::remove(h.save_path());
  h.cmd("back");
  h.tap("btn_quit_yes");
  json s = h.state();
  EXPECT_EQ(s["calls"], json::array({"system.quit"}));
  // Neither the "no" nor the "yes" button clicks, as the state was not read before this.
  EXPECT_TRUE(s["sounds"].empty());
  EXPECT_FALSE(std::filesystem::exists(h.save_path()));
}

}  // namespace
