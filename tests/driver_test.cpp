/*
 * Sends text commands to a game harness and checks the JSON answers against the state the game is
 * left in. Most tests hand over one command at a time through h.cmd, while serve pushes a whole
 * text through the driver's stream loop and gathers one answer per output line. The tap and finger
 * tests compare two ways of pressing a named button: tap presses it even when something covers it,
 * finger presses whatever lies on top at its middle. Reading the state empties its event lists, so
 * the order of reads matters. Tests share no harness, so no clock or open panel carries over.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "app/driver/line_limit.h"
#include "game_fixture.h"

namespace {

using nlohmann::json;

// Each line must fail on its own with an answer that holds the given part of the error. Only a
// part is compared, so the wording around it may change without touching the table.
TEST(Driver, BadCommandsAnswerOneErrorAndTheGameGoesOn) {
  Harness h;
  h.launch();
  struct Case {
    const char* line;
    const char* error_part;
  };
  // Some cases have the right shape but a wrong value: 1e400 is beyond a double's range, and 2027
  // is no leap year, so its February 29 is refused like the 30th. 7:05:00 fails for the missing
  // leading zero alone.
  for (Case c : {Case{"fly away", "unknown command"},
                 Case{"", "empty"},
                 Case{"advance", "seconds"},
                 Case{"advance -1", "seconds"},
                 Case{"advance 1e400", "seconds"},
                 Case{"advance nan", "seconds"},
                 Case{"tap", "name"},
                 Case{"tap Nowhere", "unknown node"},
                 Case{"finger", "name"},
                 Case{"finger Nowhere", "unknown node"},
                 Case{"node", "name"},
                 Case{"rand x", "whole"},
                 Case{"rand", "index"},
                 Case{"date 2027-02-30", "YYYY-MM-DD"},
                 Case{"date 2027-02-29", "YYYY-MM-DD"},
                 Case{"date tomorrow", "YYYY-MM-DD"},
                 Case{"time 24:00:00", "HH:MM:SS"},
                 Case{"time 7:05:00", "HH:MM:SS"},
                 Case{"time 12:60:00", "HH:MM:SS"},
                 Case{"time -1:00:00", "HH:MM:SS"},
                 Case{"ad dance", "load"},
                 Case{"gs dance", "signed"},
                 Case{"screenshot shot.bmp", "png"},
                 Case{"state now", "unknown command"}}) {
    json r = h.cmd(c.line);
    EXPECT_FALSE(r["ok"].get<bool>()) << c.line;
    EXPECT_NE(r["error"].get<std::string>().find(c.error_part), std::string::npos)
        << c.line << " -> " << r.dump();
  }
  // A good command after all the bad ones still works, and half a second leaves the game on the
  // splash screen.
  EXPECT_TRUE(h.cmd("advance 0.5")["ok"].get<bool>());
  EXPECT_EQ(h.state()["screen"], "Scn_splash");
}

// The answer carries the running total, not the step: 0.25 first, then 0.25 + 0.5 = 0.75. It also
// shows that launching leaves the clock at zero.
TEST(Driver, AdvanceAnswersTheVirtualTime) {
  Harness h;
  h.launch();
  json r = h.cmd("advance 0.25");
  EXPECT_NEAR(r["time"].get<double>(), 0.25, 1e-9);
  r = h.cmd("advance 0.5");
  EXPECT_NEAR(r["time"].get<double>(), 0.75, 1e-9);
}

// A read of the state takes the sounds, calls and log with it, so a test that needs them must keep
// the first answer. The board and the globals are no events and stay in later reads.
TEST(Driver, StateDrainsSoundsCallsAndLog) {
  Harness h;
  h.launch();
  // Enough time for at least one sound; without it the empty list of the second read would prove
  // nothing.
  h.advance(3.6);
  json first = h.state();
  EXPECT_FALSE(first["sounds"].empty());
  json second = h.state();
  EXPECT_TRUE(second["sounds"].empty());
  EXPECT_TRUE(second["calls"].empty());
  EXPECT_TRUE(second["log"].empty());
  EXPECT_EQ(second["board"].size(), 5u);
  EXPECT_EQ(second["board"][0].size(), 7u);
  EXPECT_EQ(second["globals"]["sound"], 1);
}

// A label can be neither enabled nor pressed, so both read as null rather than false. The node is
// found by its bare name and answers with its full path.
TEST(Driver, NodeAnswersItsStateWithNullsForFieldsItsKindLacks) {
  Harness h;
  h.launch();
  h.advance(3.5);
  json n = h.node("Label_loading");
  EXPECT_EQ(n["path"], "scn_loadAds/Label_loading");
  EXPECT_FALSE(n["visible"].get<bool>());
  EXPECT_FALSE(n["shown"].get<bool>());
  EXPECT_TRUE(n["enabled"].is_null());
  EXPECT_TRUE(n["pressed"].is_null());
  EXPECT_TRUE(n["text"].is_string());
  for (const char* key : {"x", "y", "scale", "alpha", "z"}) EXPECT_TRUE(n[key].is_number()) << key;
}

// A scripted reply that nobody waits for is still ok, with the reason under "ignored", so a script
// can send it without knowing whether a request is open.
TEST(Driver, ScriptedCommandsWithNothingPendingAreIgnoredNotFailed) {
  Harness h;
  h.launch();
  json r = h.cmd("ad reward");
  EXPECT_TRUE(r["ok"].get<bool>());
  EXPECT_EQ(r["ignored"], "no video showing");
  EXPECT_TRUE(h.cmd("gs signed in")["ok"].get<bool>());
  EXPECT_EQ(h.cmd("gs submit ok")["ignored"], "nothing pending");
  EXPECT_TRUE(h.cmd("rand 1 2 3")["ok"].get<bool>());
  EXPECT_TRUE(h.cmd("date 2027-03-05")["ok"].get<bool>());
  // The date and time are read from the harness's own calendar and clock, since an ok alone would
  // not show that the command took effect.
  EXPECT_EQ(h.calendar().today().day, 5);
  EXPECT_TRUE(h.cmd("time 23:59:07")["ok"].get<bool>());
  EXPECT_EQ(h.day_clock().now().second, 7);
}

TEST(Driver, QuitFinishesAndAnswersOk) {
  Harness h;
  h.launch();
  EXPECT_TRUE(h.cmd("quit")["ok"].get<bool>());
}

// The driver's loop over `input` read from a file, as headless reads its
// stdin: a buffer at a time, never the whole input at once.
std::vector<json> serve(Harness& h, const std::string& input) {
  // The file is written anew by each call, so a second serve on the same harness starts from its
  // own input only.
  const std::filesystem::path file = h.dir() / "commands.txt";
  // The unnamed stream closes at the end of this statement, which flushes the text before the next
  // line opens the file for reading.
  std::ofstream(file, std::ios::binary) << input;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  h.serve(in, out);
  std::vector<json> answers;
  std::istringstream lines(out.str());
  // An output line that is not valid JSON makes parse throw and so fails the test.
  for (std::string line; std::getline(lines, line);) answers.push_back(json::parse(line));
  return answers;
}

const json kTooLong = {{"ok", false}, {"error", "line too long"}};

TEST(DriverLines, ALineOverTheCapIsAnsweredOnceAndTheNextLineIsAnswered) {
  Harness h;
  h.launch();
  // Each would move the clock if any part of it ran.
  const std::string over = "advance 100" + std::string(app::kMaxCommandLine, ' ');
  // "advance 0.25" is 12 characters long, so the padding brings the line to exactly
  // kMaxCommandLine, the longest that is still carried out.
  const std::string at_cap = "advance 0.25" + std::string(app::kMaxCommandLine - 12, ' ');
  // Taken whole, a line of spaces would be an empty command.
  const std::string blank_over(app::kMaxCommandLine + 1, ' ');
  // The last line has no newline and must be answered all the same.
  const std::vector<json> answers =
      serve(h, over + "\nadvance 0.5\n" + at_cap + "\n" + blank_over + "\nadvance 1");
  // Five lines give five answers: the tail of an overlong line is dropped, not read as a further
  // command. The clock goes 0.5, 0.75, 1.75, with nothing added by the line that asks for 100.
  ASSERT_EQ(answers.size(), 5u);
  EXPECT_EQ(answers[0], kTooLong);
  EXPECT_NEAR(answers[1]["time"].get<double>(), 0.5, 1e-9);
  EXPECT_NEAR(answers[2]["time"].get<double>(), 0.75, 1e-9);
  EXPECT_EQ(answers[3], kTooLong);
  EXPECT_NEAR(answers[4]["time"].get<double>(), 1.75, 1e-9);
  // A front end that hands over whole commands gets the same answer.
  EXPECT_EQ(h.cmd(blank_over), kTooLong);
}

TEST(DriverLines, TheLoopEndsAtTheInputsEndOrAtQuit) {
  Harness h;
  h.launch();
  // The input ends inside an overlong line, which still gets its one error.
  std::vector<json> answers = serve(h, "advance 1\n" + std::string(app::kMaxCommandLine + 1, 'x'));
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], kTooLong);
  // The line after quit gets no answer and does not run, so the clock keeps the 1 from the first
  // input instead of reaching 2.
  answers = serve(h, "quit\nadvance 1\n");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0]["ok"].get<bool>());
  EXPECT_NEAR(h.app().scene().clock().now(), 1, 1e-9);
}

// Opens what the case needs over the game screen, by name.
void open(Harness& h, const std::vector<std::string>& commands) {
  // A failed ASSERT leaves only this helper, not the test that called it. Time passes once, after
  // the last command, before the caller presses anything.
  for (const std::string& c : commands) ASSERT_TRUE(h.cmd(c)["ok"].get<bool>()) << c;
  h.advance(0.5);
}

TEST(DriverTap, AButtonNoFingerCouldReachIsPressedAndTheAnswerSaysWhatCoversIt) {
  struct Case {
    std::vector<std::string> opened;
    const char* tapped;
    json answer;
  };
  const json plain = {{"ok", true}};
  const auto covered = [](const char* by) {
    return json{{"ok", true}, {"covered", true}, {"by", by}};
  };
  // The answers are compared whole, so an uncovered press must not carry a "covered" key at all,
  // and a disabled button must not name what covers it.
  const Case cases[] = {
      {{}, "btn_lane2", plain},
      {{"tap btn_menu"}, "btn_hammer", covered("Node_settings")},
      // The innermost panel over it, not the menu that holds the button too.
      {{"tap btn_menu", "tap btn_restart1"}, "btn_settings_back", covered("Node_restartDialog")},
      {{"back"}, "btn_menu", covered("Node_backButton")},
      // No panel there: the lane button drawn over the cell.
      {{}, "btn_1_1", covered("btn_lane1")},
      // What was not pressed says only why.
      {{"tap btn_menu"}, "btn_undo", {{"ok", true}, {"ignored", "disabled"}}},
  };
  // A new harness for each case keeps the panels of one from covering the buttons of the next.
  for (const Case& c : cases) {
    Harness h;
    start_game(h, SaveSpec{});
    open(h, c.opened);
    EXPECT_EQ(h.cmd(std::string("tap ") + c.tapped), c.answer) << c.tapped;
  }
}

// Being covered is reported but does not stop the press: the hammer's panel opens although the
// settings lie over its button.
TEST(DriverTap, ACoveredButtonStillDoesItsWork) {
  Harness h;
  SaveSpec save;
  save.diamonds = 1000;
  start_game(h, save);
  open(h, {"tap btn_menu"});
  EXPECT_EQ(h.tap("btn_hammer")["by"], "Node_settings");
  EXPECT_TRUE(h.shown("Node_hammer"));
}

TEST(DriverFinger, PressesWhatLiesOnTopAtTheButtonsMiddle) {
  Harness h;
  SaveSpec save;
  save.diamonds = 1000;
  start_game(h, save);
  open(h, {"tap btn_menu"});
  // The menu's shade swallows the tap.
  EXPECT_EQ(h.cmd("finger btn_hammer"), json({{"ok", true}, {"hit", nullptr}}));
  EXPECT_FALSE(h.shown("Node_hammer"));
  EXPECT_TRUE(h.shown("Node_settings"));
  // The menu's restart row lies over the lanes.
  EXPECT_EQ(
      h.cmd("finger btn_lane1"),
      json({{"ok", true}, {"hit", "Scn_Home/Node_settings/Node_settings_card/btn_restart1"}}));
  EXPECT_TRUE(h.shown("Node_restartDialog"));
  // The restart dialog now lies over the settings' back button, so this press reaches no button
  // and the settings stay open.
  EXPECT_EQ(h.cmd("finger btn_settings_back")["hit"], nullptr);
  EXPECT_TRUE(h.shown("Node_settings"));
}

// Two games start from the same save and differ only in the kind of press, so equal boards and
// sounds mean that both presses led to the same shot.
TEST(DriverFinger, OnAnUncoveredButtonShootsAsATapDoes) {
  json after[2];
  for (int i = 0; i < 2; ++i) {
    Harness h;
    start_game(h, SaveSpec{});
    if (i == 0)
      EXPECT_EQ(h.cmd("tap btn_lane2"), json({{"ok", true}}));
    else
      EXPECT_EQ(h.cmd("finger btn_lane2"),
                json({{"ok", true}, {"hit", "Scn_Home/Node_Frame/btn_lane2"}}));
    h.advance(1);
    after[i] = h.state();
  }
  // Without this check two boards that no shot had reached would also be equal. Index [1][0] is
  // the first cell of lane 2, as the board counts from zero.
  EXPECT_NE(after[0]["board"][1][0], 0);
  EXPECT_EQ(after[1]["board"], after[0]["board"]);
  EXPECT_EQ(after[1]["sounds"], after[0]["sounds"]);
}

TEST(DriverFinger, BadNamesAnswerAsTapDoes) {
  Harness h;
  start_game(h, SaveSpec{});
  // Unknown, ambiguous, not a button.
  for (const char* name : {"Nowhere", "Lbl_1", "lbl_score"}) {
    const json r = h.cmd(std::string("finger ") + name);
    // Checked before the comparison, as two equal successes would pass it too.
    EXPECT_FALSE(r["ok"].get<bool>()) << name;
    EXPECT_EQ(r, h.cmd(std::string("tap ") + name)) << name;
  }
}

}  // namespace
