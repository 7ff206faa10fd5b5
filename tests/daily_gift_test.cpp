/*
 * Plays the daily gift through the game screen: opening the panel sets three digits spinning, a
 * tap on btn_DG freezes them as the bonus, and the claim, which comes in with a reveal of up to a
 * second, pays it into the diamonds. Whether a gift waits is decided by the saved day and month
 * against the calendar, so the tests choose those before they open the panel. Game time moves only
 * through advance, which makes the digits at a given frame exact. Reading state() empties the list
 * of sounds, so each check of sounds covers what was played since the read before.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "game_fixture.h"

namespace {

using nlohmann::json;

// The digits step on whole frames, so the tests advance in multiples of this.
constexpr double kFrame = 1.0 / 60;

// A save whose last claim was long ago, so today's gift waits.
SaveSpec unclaimed() {
  // A default SaveSpec counts as claimed on the harness's date, 5 March. Day and month both move
  // away from it, though one would be enough.
  SaveSpec s;
  s.day = 1;
  s.month = 1;
  return s;
}

// Joined as text, so a zero in the tens stays visible ("104") and the dashes of a claimed gift can
// be compared too.
std::string reels(Harness& h) {
  return h.text("Label_100") + h.text("Label_10") + h.text("Label_1");
}

// Reads the file and not the running game, so it shows what a relaunch would find; a file that is
// not valid JSON throws and fails the test.
json saved(Harness& h) {
  std::ifstream in(h.save_path());
  return json::parse(in);
}

TEST(DailyGift, TheFirstStopOnAFreshScreenGives252) {
  Harness h;
  start_game(h, unclaimed());
  EXPECT_TRUE(h.shown("Spr_redMark"));
  h.tap("btn_dailyGift");
  EXPECT_TRUE(h.shown("Node_dailyGift"));
  EXPECT_TRUE(h.shown("btn_DG_back"));
  EXPECT_TRUE(h.shown("lbl_daily_00"));
  EXPECT_FALSE(h.shown("Node_btn_claim"));
  EXPECT_EQ(h.state()["sounds"], json::array({"click", "DB_tension"}));
  // The screen is built with 1, 4 and 1, and the first frame steps all three digits at once: 141
  // becomes 252.
  h.advance(kFrame);
  EXPECT_EQ(reels(h), "252");
  h.tap("btn_DG");
  // This read also empties the sounds so far, which is why the check after the reveal finds DB_won
  // alone.
  EXPECT_EQ(h.state()["fields"]["DG_bonus"], 252);
  EXPECT_FALSE(h.node("btn_DG")["enabled"].get<bool>());
  EXPECT_FALSE(h.shown("btn_DG_back"));
  EXPECT_FALSE(h.shown("lbl_daily_00"));
  EXPECT_EQ(h.text("lbl_daily_2"), "252");
  EXPECT_FALSE(h.sound().is_playing("DB_tension"));
  EXPECT_FALSE(h.shown("Sprite_diamond"));
  h.advance(1);
  // The reveal shows the bonus and fades the claim in; its end brings the diamond.
  EXPECT_TRUE(h.shown("lbl_daily_2"));
  EXPECT_TRUE(h.shown("Node_btn_claim"));
  EXPECT_NEAR(h.node("Node_btn_claim")["alpha"].get<double>(), 1, 1e-6);
  EXPECT_TRUE(h.shown("Sprite_diamond"));
  EXPECT_EQ(h.state()["sounds"], json::array({"DB_won"}));
  h.advance(2);
  EXPECT_EQ(reels(h), "252");  // stopped digits stay put
}

TEST(DailyGift, EachDigitAdvancesOnItsOwnPeriodAndTheHundredsWrapTwoToOne) {
  Harness h;
  // The steps fall on frames 1, 7, 13 and so on for tens and hundreds, and on 1, 13, 25 for units.
  // No digit carries into another: at frame 31 the tens go from 9 to 0 while the hundreds go from
  // 2 to 1, so 294 becomes 104. After 120 frames the whole pattern repeats, hence 252 at both 1
  // and 121.
  start_game(h, unclaimed());
  h.tap("btn_dailyGift");
  // Frame by frame: units every 12 frames (0.2 s), tens and hundreds every 6 (0.1 s).
  const std::vector<std::pair<int, std::string>> shown = {
      {1, "252"},  {6, "252"},  {7, "162"},  {12, "162"}, {13, "273"},
      {19, "183"}, {25, "294"}, {31, "104"}, {37, "215"}, {49, "236"},
      {61, "257"}, {67, "167"}, {85, "299"}, {91, "109"}, {121, "252"}};
  int frame = 0;
  for (const auto& [at, digits] : shown) {
    // The table holds absolute frames, so only the difference from the last row is played.
    h.advance(kFrame * (at - frame));
    frame = at;
    EXPECT_EQ(reels(h), digits) << "frame " << at;
  }
}

TEST(DailyGift, EveryStopGivesOneHundredToTwoHundredNinetyNine) {
  Harness h;
  start_game(h, unclaimed());
  // The fixed seed brings a failing round back on the next run.
  std::mt19937 rng(7);
  // Zero is included: the stop may come before the panel has had a single frame.
  std::uniform_int_distribution<int> frames(0, 90);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    // Each round needs a date of its own, or the claim before it would leave no gift. Rounds 0 to
    // 27 are 1 to 28 February and 28 to 39 are 1 to 12 March, so no date is invalid.
    h.calendar().set({2027, 2 + round / 28, 1 + round % 28});
    h.tap("btn_dailyGift");
    h.advance(kFrame * frames(rng));
    h.tap("btn_DG");
    const int bonus = h.state()["fields"]["DG_bonus"].get<int>();
    EXPECT_GE(bonus, 100);
    EXPECT_LE(bonus, 299);
    EXPECT_EQ(std::to_string(bonus), h.text("lbl_daily_2"));
    // The claim button only comes in with the reveal, so that has to end before the tap.
    h.advance(1);
    h.tap("Button_DG_claim");
  }
}

TEST(DailyGift, TheGiftWaitsWhenTheDayOrTheMonthDiffersButTheYearIsNotCompared) {
  struct Case {
    int day, month;
    platform::Date today;
    bool waits;
  };
  const Case cases[] = {{5, 3, {2027, 3, 5}, false},
                        {5, 3, {2031, 3, 5}, false},
                        {5, 3, {2027, 3, 6}, true},
                        {5, 3, {2027, 4, 5}, true},
                        {1, 1, {2028, 1, 1}, false}};  // a new save on a first of January
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + "/" + std::to_string(c.month) + " on " +
                 std::to_string(c.today.year) + "-" + std::to_string(c.today.month) + "-" +
                 std::to_string(c.today.day));
    Harness h({1, c.today});
    SaveSpec save;
    save.day = c.day;
    save.month = c.month;
    start_game(h, save);
    EXPECT_EQ(h.shown("Spr_redMark"), c.waits);
    h.tap("btn_dailyGift");
    h.advance(0.5);
    EXPECT_EQ(h.node("btn_DG")["enabled"].get<bool>(), c.waits);
    EXPECT_EQ(h.shown("lbl_daily_1"), !c.waits);
    EXPECT_EQ(h.shown("lbl_daily_00"), c.waits);
    // A claimed gift does not spin: after half a second the dashes still stand, and the tap's
    // click is the only sound.
    if (!c.waits) {
      EXPECT_EQ(h.text("lbl_daily_1"), "Come back\ntomorrow");
      EXPECT_EQ(reels(h), "---");
      EXPECT_FALSE(h.shown("Sprite_diamond"));
      EXPECT_EQ(h.state()["sounds"], json::array({"click"}));
    }
  }
}

TEST(DailyGift, TheClaimedGiftCountsDownToTheNextDayInGameTime) {
  struct Case {
    platform::ClockTime now;
    double later;  // seconds of play after the opening
    const char* first;
    const char* then;
  };
  // The wait runs to midnight and drops by whole seconds: 61.5 s after 24:00:00 it reads 23:58:59,
  // 61 s less. The last case plays past midnight and stays at 0:00:00 instead of going negative.
  const Case cases[] = {{{12, 0, 0}, 1.0, "Next gift in 12:00:00", "Next gift in 11:59:59"},
                        {{0, 0, 0}, 61.5, "Next gift in 24:00:00", "Next gift in 23:58:59"},
                        {{23, 59, 58}, 1.5, "Next gift in 0:00:02", "Next gift in 0:00:01"},
                        {{23, 59, 59}, 5, "Next gift in 0:00:01", "Next gift in 0:00:00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    Harness h;
    h.day_clock().set(c.now);
    SaveSpec save;
    save.day = 5;  // the harness's day: claimed today
    save.month = 3;
    start_game(h, save);
    h.tap("btn_dailyGift");
    EXPECT_EQ(h.text("lbl_daily_1"), "Come back\ntomorrow");
    EXPECT_TRUE(h.shown("lbl_daily_next"));
    EXPECT_EQ(h.text("lbl_daily_next"), c.first);
    h.advance(c.later);
    EXPECT_EQ(h.text("lbl_daily_next"), c.then);
    h.tap("btn_DG_back");
    EXPECT_FALSE(h.node("lbl_daily_next")["visible"].get<bool>());
  }
}

TEST(DailyGift, AWaitingGiftShowsNoCountdownAndAClosedOneStopsCounting) {
  Harness h;
  start_game(h, unclaimed());
  h.tap("btn_dailyGift");
  EXPECT_FALSE(h.shown("lbl_daily_next"));
  h.tap("btn_DG_back");

  // Marks the gift as claimed today in the running game, without going through a claim.
  h.g().day = 5;
  h.g().month = 3;
  h.day_clock().set({20, 0, 0});
  h.tap("btn_dailyGift");
  h.advance(2);
  EXPECT_EQ(h.text("lbl_daily_next"), "Next gift in 3:59:58");
  h.tap("btn_DG_back");
  h.advance(30);
  // Opened again, it reads the clock again.
  h.day_clock().set({21, 0, 0});
  // Had the old count gone on, it would read just under four hours; the clock now at 21:00 gives
  // three.
  h.tap("btn_dailyGift");
  EXPECT_EQ(h.text("lbl_daily_next"), "Next gift in 3:00:00");
}

TEST(DailyGift, BackingOutRecordsNothingAndTheNextOpeningSpinsOnFromThere) {
  Harness h;
  start_game(h, unclaimed());
  h.tap("btn_dailyGift");
  h.advance(kFrame * 7);
  EXPECT_EQ(reels(h), "162");
  h.tap("btn_DG_back");
  EXPECT_FALSE(h.shown("Node_dailyGift"));
  EXPECT_FALSE(h.sound().is_playing("DB_tension"));
  EXPECT_EQ(h.state()["sounds"], json::array({"click", "DB_tension", "click"}));
  h.advance(1);
  EXPECT_EQ(reels(h), "162");  // no spin while closed
  EXPECT_EQ(h.g().day, 1);
  EXPECT_EQ(h.g().month, 1);
  EXPECT_TRUE(h.shown("Spr_redMark"));

  h.tap("btn_dailyGift");
  EXPECT_TRUE(h.shown("lbl_daily_00"));
  EXPECT_TRUE(h.node("btn_DG")["enabled"].get<bool>());
  // The periods start afresh with each opening, so one frame steps all three digits, 162 to 273,
  // although the units had stepped only six frames before the panel closed.
  h.advance(kFrame);
  EXPECT_EQ(reels(h), "273");
}

TEST(DailyGift, TheClaimStoresTodayAndPaysThroughTheWalletWhichSavesTheWholeGainAtOnce) {
  Harness h;
  SaveSpec save = unclaimed();
  save.diamonds = 40;
  start_game(h, save);
  h.tap("btn_dailyGift");
  h.advance(kFrame);
  h.tap("btn_DG");
  h.advance(1);
  // Empties the sounds of the opening and the reveal, leaving only the claim's for the check
  // below.
  h.state();
  h.tap("Button_DG_claim");
  EXPECT_FALSE(h.shown("Node_dailyGift"));
  EXPECT_FALSE(h.shown("Spr_redMark"));
  // The button goes back to hidden and transparent, the state from which the next reveal fades it
  // in.
  EXPECT_FALSE(h.node("Node_btn_claim")["visible"].get<bool>());
  EXPECT_NEAR(h.node("Node_btn_claim")["alpha"].get<double>(), 0, 1e-6);
  EXPECT_EQ(h.g().day, 5);
  EXPECT_EQ(h.g().month, 3);
  EXPECT_EQ(h.state()["sounds"], json::array({"click", "coins"}));
  // 40 diamonds and the bonus of 252: the file holds the full sum while the label has only counted
  // its first one.
  EXPECT_EQ(saved(h)["myDiamonds"], 292) << "a kill mid-count loses nothing";
  EXPECT_EQ(saved(h)["day"], 5);
  EXPECT_EQ(h.text("lbl_myDiamonds"), "41") << "the counter counts up meanwhile";
  // The counter takes 0.024 s for each diamond, about 6.05 s for 252, and the rest is margin.
  h.advance(252 * 0.024 + 0.1);
  EXPECT_EQ(h.text("lbl_myDiamonds"), "292");
  const json file = saved(h);
  EXPECT_EQ(file["day"], 5);
  EXPECT_EQ(file["month"], 3);
  EXPECT_EQ(file["myDiamonds"], 292);
  EXPECT_EQ(h.text("lbl_myDiamonds"), "292");

  h.tap("btn_dailyGift");
  EXPECT_EQ(h.text("lbl_daily_1"), "Come back\ntomorrow");
  EXPECT_FALSE(h.node("btn_DG")["enabled"].get<bool>());
}

TEST(DailyGift, WithTheSoundOffTheGiftIsSilent) {
  Harness h;
  SaveSpec save = unclaimed();
  save.sound = 0;
  start_game(h, save);
  h.tap("btn_dailyGift");
  h.advance(0.3);
  h.tap("btn_DG");
  h.advance(1);
  h.tap("Button_DG_claim");
  // Outlasts even the longest count, 299 steps of 0.024 s or about 7.2 s, so a late coin sound
  // would be caught.
  h.advance(8);
  EXPECT_TRUE(h.state()["sounds"].empty());
}

TEST(DailyGift, ANewDayOnTheSameScreenOffersTheGiftWithoutTheMarkAndNeverReadsTheDashes) {
  Harness h;
  start_game(h, {});  // claimed today
  h.tap("btn_dailyGift");
  EXPECT_EQ(reels(h), "---");
  h.tap("btn_DG_back");
  h.calendar().set({2027, 3, 6});
  h.tap("btn_dailyGift");
  EXPECT_FALSE(h.shown("Spr_redMark"));  // the mark is set at screen start only
  EXPECT_EQ(reels(h), "141");            // the values the screen was built with
  // The labels showed dashes at the first opening, but the digits are kept apart from them, so a
  // stop at once still yields a number.
  h.tap("btn_DG");                       // before any frame has spun them
  EXPECT_EQ(h.state()["fields"]["DG_bonus"], 141);
}

}  // namespace
