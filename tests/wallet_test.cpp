/*
 * Runs the diamond wallet inside a whole game and compares three views of one amount: the balance
 * in the game state, the number on the label and the number in the save file. The helpers change
 * the balance first and then tell the wallet, so the label may lag while the other two already
 * hold the final amount. Advancing the harness clock lets the label catch up, and the checks sit
 * just before and just after the moments when it should change.
 */
#include "rewards/wallet.h"

#include <gtest/gtest.h>

#include <fstream>

#include "data/count_ceiling.h"
#include "game_fixture.h"
#include "shell/home_screen.h"

namespace {

// Works only while the home screen is the current screen, so start the game before calling it. It
// looks the wallet up afresh on each call, so no reference is kept across a restart.
rewards::Wallet& wallet(Harness& h) {
  return dynamic_cast<rewards::Wallet&>(
      *dynamic_cast<shell::HomeScreen*>(h.app().screen())->home().wallet);
}

// The game moves the balance at once; the wallet counts its label to it.
void gain(Harness& h, std::int64_t n) {
  const std::int64_t before = h.g().myDiamonds;
  h.g().myDiamonds = data::capped_add(before, n);
  // Passes on what was really added, not n: at ten below the ceiling, a gain of 100 adds 10, and
  // the label is told 10.
  wallet(h).increment_myDiamonds(h.g().myDiamonds - before);
}

void spend(Harness& h, std::int64_t n) {
  h.g().myDiamonds -= n;
  wallet(h).reduce_myDiamonds(n);
}

// Reads the file again on each call, so a check sees what has reached the disk, not the balance in
// memory.
std::int64_t saved_diamonds(Harness& h) {
  std::ifstream in(h.save_path());
  return nlohmann::json::parse(in)["myDiamonds"].get<std::int64_t>();
}

TEST(Wallet, AGainBelowFiftyShowsAtOnceAndHoldsTheLabelForASecond) {
  Harness h;
  SaveSpec save;
  save.diamonds = 1000;
  start_game(h, save);
  gain(h, 49);
  EXPECT_EQ(h.g().myDiamonds, 1049);
  EXPECT_EQ(h.text("lbl_myDiamonds"), "1.049");
  EXPECT_EQ(h.node("lbl_myDiamonds")["text"], "1.049");
  EXPECT_EQ(h.state()["sounds"], nlohmann::json::array({"coins"}));
  EXPECT_EQ(h.app().scene().lookup("lbl_myDiamonds").node->font_size, 26);
  EXPECT_EQ(saved_diamonds(h), 1049);
  h.advance(0.99);
  EXPECT_EQ(h.app().scene().lookup("lbl_myDiamonds").node->font_size, 26);
  h.advance(0.02);
  EXPECT_EQ(h.app().scene().lookup("lbl_myDiamonds").node->font_size, 18);
}

std::int64_t counter(Harness& h) {
  std::string digits;
  // Drops the grouping dots, so "1.234.557" becomes 1234557.
  for (char c : h.text("lbl_myDiamonds"))
    if (c != '.') digits += c;
  return std::stoll(digits);
}

TEST(Wallet, AGainOfFiftyCountsUpInFiftyStepsWithTheWholeGainInTheBalanceAndTheSave) {
  Harness h;
  start_game(h, {});
  gain(h, 50);
  EXPECT_EQ(h.g().myDiamonds, 50);
  EXPECT_EQ(saved_diamonds(h), 50);
  // The first step shows at once and the rest follow 0.024 s apart: 25 more by 0.6 s give 26, and
  // the 50th comes at 1.176 s. Counting ends one interval later, at 1.2 s, between the last two
  // checks.
  EXPECT_EQ(counter(h), 1);
  h.advance(0.6);
  EXPECT_NEAR(static_cast<double>(counter(h)), 26, 1);
  h.advance(0.59);
  EXPECT_EQ(counter(h), 50);
  EXPECT_TRUE(wallet(h).counting());
  h.advance(0.02);
  EXPECT_FALSE(wallet(h).counting());
  EXPECT_EQ(saved_diamonds(h), 50);
}

TEST(Wallet, AHammerSizedDeductionCountsDownInTensThenLandsExactly) {
  Harness h;
  SaveSpec save;
  save.diamonds = 1234567;
  start_game(h, save);
  spend(h, 321);
  EXPECT_EQ(h.g().myDiamonds, 1234567 - 321);
  EXPECT_EQ(h.text("lbl_myDiamonds"), "1.234.557");
  // 321 is 32 tens and a 1. The first ten went at once, 31 more make 320, and the next step takes
  // only the 1 left over.
  h.advance(31 * 0.024 + 0.001);
  EXPECT_EQ(counter(h), 1234567 - 320);
  h.advance(0.024);
  EXPECT_EQ(counter(h), 1234567 - 321);
  EXPECT_EQ(h.text("lbl_myDiamonds"), "1.234.246");
  EXPECT_FALSE(wallet(h).counting());
  EXPECT_EQ(saved_diamonds(h), 1234246);
}

TEST(Wallet, AGainThatLandsDuringADeductionStaysInTheBalance) {
  Harness h;
  SaveSpec save;
  save.diamonds = 500;
  start_game(h, save);
  spend(h, 321);
  h.advance(0.1);
  // After 0.1 s the deduction is still counting, so the two changes overlap.
  gain(h, 4);
  h.advance(2);
  EXPECT_EQ(h.g().myDiamonds, 500 - 321 + 4);
  EXPECT_EQ(counter(h), 183);
  EXPECT_EQ(saved_diamonds(h), 183);
  EXPECT_EQ(h.app().scene().lookup("lbl_myDiamonds").node->font_size, 18);
}

TEST(Wallet, ThePresentationPaysTheRewardAndGivesTheLanesBackWhenNothingIsOwed) {
  Harness h;
  start_game(h, {});
  h.g().reward = 51;
  h.g().myDiamonds += 51;
  wallet(h).returnFromReward();
  EXPECT_TRUE(h.shown("Node_RewardedAnim"));
  EXPECT_FALSE(h.node("btn_lane1")["enabled"].get<bool>());
  EXPECT_EQ(h.node("Node_Labels")["z"], 5);
  h.advance(2.01);
  EXPECT_FALSE(h.shown("Node_RewardedAnim"));
  EXPECT_TRUE(h.node("btn_lane1")["enabled"].get<bool>());
  // The 51 was already in the balance before the presentation, so a second payment would show here
  // as 102.
  h.advance(1);
  EXPECT_EQ(h.g().myDiamonds, 51);
}

TEST(Wallet, TheBalanceStopsAtTheCeilingAndTheCounterWithIt) {
  Harness h;
  SaveSpec save;
  save.diamonds = data::kCountCeiling - 10;
  start_game(h, save);
  gain(h, 100);
  EXPECT_EQ(h.g().myDiamonds, data::kCountCeiling);
  h.advance(3);
  EXPECT_EQ(counter(h), data::kCountCeiling);
  EXPECT_EQ(saved_diamonds(h), data::kCountCeiling);
}

TEST(Wallet, ARestartFromTheSettingsMidCountKeepsTheWholeGain) {
  Harness h;
  start_game(h, {});
  h.g().reward = 100;
  h.g().myDiamonds += 100;
  wallet(h).returnFromReward();
  h.advance(1);
  // Makes sure the restart interrupts a count that is still running.
  ASSERT_LT(counter(h), 100);
  h.tap("btn_menu");
  h.tap("btn_restart1");
  h.tap("btn_restart_yes");
  EXPECT_EQ(saved_diamonds(h), 100);
  h.advance(9.6);
  ASSERT_EQ(h.app().screen_name(), "Scn_Home");
  EXPECT_EQ(h.g().myDiamonds, 100);
  EXPECT_EQ(h.text("lbl_myDiamonds"), "100");
}

TEST(Wallet, APresentationWithNoNoticeOwedClosesAndGivesTheLanesBackInAnyTier) {
  Harness h;
  SaveSpec save;
  save.level = "B";
  save.multiplier = 5;
  save.max_octa = 13;  // "4B": its tier takes the smallest blocks off the board
  start_game(h, save);
  // Guards the setup: without a block to remove, this tier would not exercise the case.
  ASSERT_NE(data::Dict_numbers().removal_id(13), 0);
  h.g().reward = 55;
  wallet(h).returnFromReward();
  h.advance(2.01);
  EXPECT_FALSE(h.shown("Node_RewardedAnim"));
  EXPECT_FALSE(h.shown("Node_NewMax"));
  EXPECT_TRUE(h.node("btn_lane1")["enabled"].get<bool>());
}

}  // namespace
