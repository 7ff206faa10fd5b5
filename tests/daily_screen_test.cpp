// The daily run played as a player plays it: from the start panel's entry,
// on the day's draws, to its game over and back, beside a main game it leaves
// as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "data/catalogue.h"
#include "data/comma_sep.h"
#include "game_fixture.h"
#include "rules/game_log.h"
#include "shell/daily_run.h"

namespace {

using nlohmann::json;

// From the main game's start panel into today's run, past its own start panel.
void open_daily(Harness& h) {
  h.tap("btn_daily");
  h.advance(0.1);
  ASSERT_NE(h.app().daily(), nullptr);
  h.tap("Button_start");
  h.advance(1.0);
}

// Shots into the first lane of `lanes` that takes one, each left to settle,
// answering a new-block popup with its reward and the notices with OK;
// the boards after each shot.
std::vector<Board> shoot(Harness& h, int shots) {
  std::vector<Board> boards;
  for (int i = 0; i < shots && !home(h).game.over(); ++i) {
    for (const char* name : {"ScnNewBlock/Button_no", "Button_yes1", "Button_yes2"}) {
      if (h.app().scene().lookup(name).node != nullptr && h.shown(name)) {
        h.tap(name);
        h.advance(4.0);
      }
    }
    int lane = 0;
    for (int l = (i % 5) + 1, n = 0; n < 5 && lane == 0; l = l % 5 + 1, ++n)
      if (home(h).game.lane_takes(l)) lane = l;
    if (lane == 0) break;
    h.tap("btn_lane" + std::to_string(lane));
    h.advance(4.0);
    boards.push_back(board_of(h));
  }
  return boards;
}

std::string daily_file(Harness& h, const std::string& name) {
  return file_text(h.dir() / (std::string(shell::DailyRun::kFilePrefix) + name));
}

TEST(DailyScreen, PlayersOnOneDayMeetTheSameDrawsAndAnotherDayOthers) {
  Harness ann;
  Harness bob;
  Harness next_day(Harness::Options{.date = {2027, 3, 6}});
  std::vector<std::vector<Board>> played;
  for (Harness* h : {&ann, &bob, &next_day}) {
    h->launch_to_game();
    open_daily(*h);
    played.push_back(shoot(*h, 12));
  }
  ASSERT_EQ(played[0].size(), 12U);
  EXPECT_EQ(played[0], played[1]);
  EXPECT_NE(played[0], played[2]);
  EXPECT_EQ(ann.text("lbl_dailyTag"), "DAILY \u00b7 2027-03-05");
  EXPECT_EQ(next_day.text("lbl_dailyTag"), "DAILY \u00b7 2027-03-06");
}

TEST(DailyScreen, ARunEndsAtItsGameOverAndLeavesTheMainGameAsItWas) {
  Harness h;
  h.launch_to_game();
  EXPECT_FALSE(h.shown("lbl_dailyTag"));
  h.tap("Button_start");
  h.advance(1.0);
  shoot(h, 3);
  const std::string main_save = file_text(h.save_path());
  const std::string main_log = file_text(h.dir() / "mn6.log");
  const Board main_board = board_of(h);
  const long long main_diamonds = h.g().myDiamonds;
  // The start panel of the game screen is up again after a change of screen.
  h.app().leave_daily();
  h.advance(0.1);
  open_daily(h);
  EXPECT_TRUE(h.shown("lbl_dailyTag"));
  EXPECT_FALSE(h.shown("btn_playAd"));
  EXPECT_FALSE(h.shown("btn_dailyGift"));
  EXPECT_EQ(h.g().myDiamonds, 0);
  shoot(h, 400);
  ASSERT_TRUE(home(h).game.over());
  h.advance(1.0);
  // No continue is offered: the final panel at once.
  EXPECT_FALSE(h.shown("Node_GameOver1"));
  EXPECT_TRUE(h.shown("Node_GameOver2"));
  const rules::ParsedLog log = rules::parse_log(daily_file(h, "mn6.log"));
  ASSERT_TRUE(log.log) << log.error;
  EXPECT_EQ(log.log->daily, "2027-03-05");
  EXPECT_EQ(log.log->balance, 0);
  EXPECT_FALSE(daily_file(h, "mn6.json").empty());
  EXPECT_EQ(file_text(h.save_path()), main_save);
  EXPECT_EQ(file_text(h.dir() / "mn6.log"), main_log);

  // The result: the day, the score, the highest block, the streak, nothing of the draws.
  h.recorder().take_calls();
  h.tap("btn_dailyShare");
  const data::Globals& run = home(h).g;
  EXPECT_EQ(h.recorder().take_calls(),
            std::vector<std::string>{
                "system.share Share the daily result | Blockrise daily 2027-03-05 | Blockrise "
                "daily 2027-03-05\nScore " +
                data::comma_sep(run.score) + "\nHighest block " +
                data::Dict_numbers().label(run.maxOcta) + "\nStreak 1 day"});

  h.tap("btn_dailyBack");
  h.advance(0.5);
  EXPECT_EQ(h.app().daily(), nullptr);
  EXPECT_EQ(h.g().myDiamonds, main_diamonds);
  EXPECT_EQ(board_of(h), main_board);
  EXPECT_FALSE(h.shown("lbl_dailyTag"));
}

TEST(DailyScreen, OfflineTheEntrySaysTheDailyNeedsAConnection) {
  Harness h;
  h.game_services().set_daily_offline(true);
  h.launch_to_game();
  EXPECT_EQ(h.text("lbl_dailyStatus"), "The daily needs a connection");
  h.tap("btn_daily");
  h.advance(0.1);
  EXPECT_EQ(h.app().daily(), nullptr);
  EXPECT_TRUE(h.shown("Button_start"));
}

TEST(DailyScreen, ARelaunchOnTheSameDayGoesOnWithTheRunAndTheNextDayStartsAnother) {
  Harness h;
  h.launch_to_game();
  open_daily(h);
  const std::vector<Board> boards = shoot(h, 5);
  ASSERT_EQ(boards.size(), 5U);
  h.app().leave_daily();
  h.advance(0.1);
  h.tap("btn_daily");
  h.advance(0.1);
  EXPECT_EQ(board_of(h), boards.back());
  h.app().leave_daily();
  h.advance(0.1);
  h.cmd("date 2027-03-06");
  h.tap("btn_daily");
  h.advance(0.1);
  EXPECT_EQ(board_of(h), Board{});
  EXPECT_EQ(h.text("lbl_dailyTag"), "DAILY \u00b7 2027-03-06");
}

// Midnight in the middle of a run: the run ends on its own day's draws and is
// sent to that day's board; back on the main game the entry offers the new day.
TEST(DailyScreen, ARunOverMidnightKeepsItsDayAndTheEntryThenOffersTheNext) {
  Harness h;
  h.launch_to_game();
  open_daily(h);
  const std::vector<Board> before = shoot(h, 5);
  ASSERT_EQ(before.size(), 5U);
  h.cmd("date 2027-03-06");
  h.advance(2.0);
  EXPECT_EQ(board_of(h), before.back());
  EXPECT_EQ(h.text("lbl_dailyTag"), "DAILY \u00b7 2027-03-05");
  shoot(h, 400);
  ASSERT_TRUE(home(h).game.over());
  h.advance(1.0);
  // The run is sent at its game over, and again whenever the score is (the menu opens).
  h.recorder().take_calls();
  h.tap("btn_menu");
  const std::vector<std::string> calls = h.recorder().take_calls();
  const auto sent = std::find_if(calls.begin(), calls.end(), [](const std::string& c) {
    return c.rfind("gs.submit_daily ", 0) == 0;
  });
  ASSERT_NE(sent, calls.end());
  EXPECT_EQ(sent->rfind("gs.submit_daily 2027-03-05 " + std::to_string(home(h).g.score) + " ", 0),
            0U)
      << *sent;
  EXPECT_EQ(rules::parse_log(daily_file(h, "mn6.log")).log->daily, "2027-03-05");
  h.tap("btn_settings_back");

  h.tap("btn_dailyBack");
  h.advance(0.5);
  EXPECT_EQ(h.text("lbl_dailyStatus"), "Same blocks for all today");
  h.tap("btn_daily");
  h.advance(0.1);
  EXPECT_EQ(h.text("lbl_dailyTag"), "DAILY \u00b7 2027-03-06");
  EXPECT_EQ(board_of(h), Board{});
}

// The settings menu's row atop it leads into today's run and, during the run,
// back out; the rows of the menu stay where they were on the screen.
TEST(DailyScreen, TheSettingsRowLeadsIntoTodaysRunAndOutWithTheMenusRowsInPlace) {
  Harness h;
  h.launch_to_game();
  h.tap("btn_menu");
  struct Place {
    const char* name;
    scene::Rect box;
  };
  const Place places[] = {
      {"btn_sound", {342, 266, 120, 48}},         {"btn_contact", {98, 346, 380, 72}},
      {"btn_rate", {98, 438, 380, 72}},           {"btn_restart1", {98, 530, 380, 72}},
      {"btn_settings_back", {98, 734, 380, 80}},  {"lbl_version", {58, 828, 460, 30}},
      {"Node_restartDialog", {74, 522, 428, 296}}};
  for (const Place& p : places) {
    const scene::Rect box = h.app().scene().lookup(p.name).node->world_rect();
    EXPECT_EQ(box, p.box) << p.name;
  }
  EXPECT_EQ(h.text("btn_dailySettings_caption"), "Today's daily");
  h.game_services().set_daily_offline(true);
  h.tap("btn_dailySettings");
  h.advance(0.1);
  EXPECT_EQ(h.app().daily(), nullptr);
  EXPECT_EQ(h.text("btn_dailySettings_caption"), "The daily needs a connection");
  h.game_services().set_daily_offline(false);
  h.tap("btn_dailySettings");
  h.advance(0.1);
  ASSERT_NE(h.app().daily(), nullptr);
  EXPECT_FALSE(h.shown("Node_settings"));
  h.tap("btn_menu");
  EXPECT_EQ(h.text("btn_dailySettings_caption"), "Leave the daily");
  h.tap("btn_dailySettings");
  h.advance(0.1);
  EXPECT_EQ(h.app().daily(), nullptr);
  EXPECT_FALSE(h.shown("lbl_dailyTag"));
}

}  // namespace
