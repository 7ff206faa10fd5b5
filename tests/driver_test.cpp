#include <gtest/gtest.h>

#include "harness.h"

namespace {

using nlohmann::json;

TEST(Driver, BadCommandsAnswerOneErrorAndTheGameGoesOn) {
  Harness h;
  h.launch();
  struct Case {
    const char* line;
    const char* error_part;
  };
  for (Case c :
       {Case{"fly away", "unknown command"}, Case{"", "empty"}, Case{"advance", "seconds"},
        Case{"advance -1", "seconds"}, Case{"advance 1e400", "seconds"},
        Case{"advance nan", "seconds"}, Case{"tap", "name"}, Case{"tap Nowhere", "unknown node"},
        Case{"node", "name"}, Case{"rand x", "whole"}, Case{"rand", "index"},
        Case{"date 2027-02-30", "YYYY-MM-DD"}, Case{"date 2027-02-29", "YYYY-MM-DD"},
        Case{"date tomorrow", "YYYY-MM-DD"}, Case{"ad dance", "load"}, Case{"gs dance", "signed"},
        Case{"screenshot shot.bmp", "png"}, Case{"state now", "unknown command"}}) {
    json r = h.cmd(c.line);
    EXPECT_FALSE(r["ok"].get<bool>()) << c.line;
    EXPECT_NE(r["error"].get<std::string>().find(c.error_part), std::string::npos)
        << c.line << " -> " << r.dump();
  }
  EXPECT_TRUE(h.cmd("advance 0.5")["ok"].get<bool>());
  EXPECT_EQ(h.state()["screen"], "Scn_splash");
}

TEST(Driver, AdvanceAnswersTheVirtualTime) {
  Harness h;
  h.launch();
  json r = h.cmd("advance 0.25");
  EXPECT_NEAR(r["time"].get<double>(), 0.25, 1e-9);
  r = h.cmd("advance 0.5");
  EXPECT_NEAR(r["time"].get<double>(), 0.75, 1e-9);
}

TEST(Driver, StateDrainsSoundsCallsAndLog) {
  Harness h;
  h.launch();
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
  EXPECT_EQ(h.calendar().today().day, 5);
}

TEST(Driver, QuitFinishesAndAnswersOk) {
  Harness h;
  h.launch();
  EXPECT_TRUE(h.cmd("quit")["ok"].get<bool>());
}

}  // namespace
