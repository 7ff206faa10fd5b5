// The daily entry as a player reads it, and the boards it opens: today's
// with the player's own row, and yesterday's.
#include <gtest/gtest.h>

#include "data/comma_sep.h"
#include "game_fixture.h"

namespace {

// One state of the daily service and the exact text the entry must then show, line break included.
struct EntryCase {
  const char* name;
  bool offline;
  long long played_next_in;  // -1: not played today
  // Counts today's run even before it is played: an unplayed 4 reads "Streak: 3 days", a played 3
  // reads the same, and an unplayed 1 shows no streak line.
  int streak;
  const char* status;
};

TEST(DailyBoard, TheEntrySaysHowTodaysRunStandsAndTheStreak) {
  // The wait does not go below one minute: 18720 s is 5 h 12 min, while 30 s and even -5 s read 1
  // min.
  const EntryCase cases[] = {
      {"offline", true, -1, 1, "The daily needs a connection"},
      {"first day", false, -1, 1, "Same blocks for all today"},
      {"a streak to keep", false, -1, 4, "Same blocks for all today\nStreak: 3 days"},
      {"done, hours left", false, 18720, 3, "Done \u00b7 next in 5 h 12 min\nStreak: 3 days"},
      {"done, seconds left", false, 30, 1, "Done \u00b7 next in 1 min\nStreak: 1 day"},
      {"done, a clock behind", false, -5, 2, "Done \u00b7 next in 1 min\nStreak: 2 days"},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.game_services().set_daily_offline(c.offline);
    // Only -1 stands for not played, so the -5 of a clock running behind still goes in as a played
    // run whose wait is over.
    if (c.played_next_in != -1) {
      h.game_services().set_daily_played(c.played_next_in, c.streak);
    } else if (c.streak > 1) {
      h.game_services().set_daily_streak(c.streak);
    }
    h.launch_to_game();
    EXPECT_EQ(h.text("lbl_dailyStatus"), c.status);
    // The board can be opened whether or not today's run is played; only the missing connection
    // hides its button.
    EXPECT_EQ(h.shown("btn_dailyBoard"), !c.offline);
  }
}

TEST(DailyBoard, TheTrophyShowsTodaysBoardWithThePlayersRowAndYesterdays) {
  Harness h;
  h.launch_to_game();
  h.tap("btn_dailyBoard");
  h.advance(0.1);
  ASSERT_TRUE(h.shown("DailyBoard"));
  EXPECT_EQ(h.text("DailyBoard_title"), "DAILY BOARD");
  EXPECT_EQ(h.text("DailyBoard_today_caption"), "TODAY \u00b7 2027-03-05");
  EXPECT_EQ(h.text("DailyBoard_yesterday_caption"), "YESTERDAY \u00b7 2027-03-04");
  EXPECT_EQ(h.text("DailyBoard_today_Row_1_player"), "Ada");
  EXPECT_EQ(h.text("DailyBoard_today_Row_1_score"), data::comma_sep(4120));
  // Today the player ranks far enough down for a gap in the list to set the row apart; yesterday's
  // second place needs none.
  EXPECT_EQ(h.text("DailyBoard_today_Row_7_player"), "Player");
  EXPECT_TRUE(h.shown("DailyBoard_today_Row_7_you"));
  EXPECT_TRUE(h.shown("DailyBoard_today_gap"));
  // The lookup shows that no gap was built at all, which says more than that it is hidden.
  EXPECT_EQ(h.app().scene().lookup("DailyBoard_yesterday_gap").node, nullptr);
  EXPECT_EQ(h.text("DailyBoard_yesterday_Row_2_score"), data::comma_sep(3300));
  EXPECT_TRUE(h.shown("DailyBoard_yesterday_Row_2_you"));
  h.tap("DailyBoard");
  h.advance(0.1);
  EXPECT_EQ(h.app().scene().lookup("DailyBoard").node, nullptr);
  EXPECT_TRUE(h.shown("Button_start"));
}

TEST(DailyBoard, ADayInMarchTurnsBackToFebruary) {
  // Taking one from the day would give day 0 here. 2027 is no leap year, so the day before 1 March
  // is 28 February.
  Harness h(Harness::Options{.date = {2027, 3, 1}});
  h.launch_to_game();
  h.tap("btn_dailyBoard");
  h.advance(0.1);
  EXPECT_EQ(h.text("DailyBoard_yesterday_caption"), "YESTERDAY \u00b7 2027-02-28");
}

// The wait for the next day counts down in the game's time; at its end, and
// when the calendar's day turns, the entry takes up the new day's run.
TEST(DailyBoard, TheEntryCountsDownToTheNextDayAndThenOffersIt) {
  Harness h;
  h.game_services().set_daily_played(600, 3);
  h.launch_to_game();
  EXPECT_EQ(h.text("lbl_dailyStatus"), "Done \u00b7 next in 10 min\nStreak: 3 days");
  h.advance(60);
  EXPECT_EQ(h.text("lbl_dailyStatus"), "Done \u00b7 next in 9 min\nStreak: 3 days");
  // Of the 600 s, 60 are gone and 480 go now, which leaves the last 60 s: still "1 min", not yet
  // the waiting text.
  h.advance(8 * 60);
  EXPECT_EQ(h.text("lbl_dailyStatus"), "Done \u00b7 next in 1 min\nStreak: 3 days");
  h.advance(60);
  EXPECT_EQ(h.text("lbl_dailyStatus"), "The new daily is on its way");
  // Yesterday's run is not played as today's while the new one is awaited.
  h.tap("btn_daily");
  h.advance(0.1);
  EXPECT_EQ(h.app().daily(), nullptr);
  EXPECT_EQ(h.text("lbl_dailyStatus"), "The new daily is on its way");
  // The end of the countdown does not offer the new run by itself; the date has to turn, and the
  // entry gets a second to notice it.
  h.cmd("date 2027-03-06");
  h.advance(1.0);
  EXPECT_EQ(h.text("lbl_dailyStatus"), "Same blocks for all today");
  h.tap("btn_daily");
  h.advance(0.1);
  ASSERT_NE(h.app().daily(), nullptr);
  EXPECT_EQ(h.text("lbl_dailyTag"), "DAILY \u00b7 2027-03-06");
}

TEST(DailyBoard, TheCalendarsNewDayIsOfferedBeforeTheCountdownEnds) {
  Harness h;
  // Five hours are left, so only the change of date can bring the new offer here.
  h.game_services().set_daily_played(5 * 3600, 1);
  h.launch_to_game();
  EXPECT_EQ(h.text("lbl_dailyStatus").rfind("Done", 0), 0U) << h.text("lbl_dailyStatus");
  h.cmd("date 2027-03-06");
  h.advance(1.0);
  EXPECT_EQ(h.text("lbl_dailyStatus"), "Same blocks for all today");
}

TEST(DailyBoard, TheBackKeyClosesTheBoard) {
  Harness h;
  h.launch_to_game();
  h.tap("btn_dailyBoard");
  h.advance(0.1);
  ASSERT_TRUE(h.shown("DailyBoard"));
  // The first press is spent on the board and must not bring up the quit question as well.
  h.cmd("back");
  h.advance(0.1);
  EXPECT_EQ(h.app().scene().lookup("DailyBoard").node, nullptr);
  EXPECT_FALSE(h.shown("Node_backButton"));
  // With the board gone the back key asks to quit, as ever.
  h.cmd("back");
  EXPECT_TRUE(h.shown("Node_backButton"));
}

}  // namespace
