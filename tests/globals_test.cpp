/*
 * Pins the starting values of the game record and the shape of its JSON. The expected values are
 * written out as literals, so a changed default or cell place shows up here and not only in the
 * tests that play a game.
 */
#include "data/globals.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using data::Globals;

TEST(Globals, FreshRecordIsANewGame) {
  const Globals g;
  EXPECT_EQ(g.sound, 1);
  EXPECT_EQ(g.score, 0);
  EXPECT_EQ(g.bestScore, 0);
  EXPECT_EQ(g.myLevel, "A");
  EXPECT_EQ(g.myScoreMultiplier, 1);
  EXPECT_EQ(g.myDiamonds, 0);
  EXPECT_EQ(g.maxOcta, 0);
  EXPECT_EQ(g.gameover, 0);
  EXPECT_EQ(g.day, 1);
  EXPECT_EQ(g.month, 1);
  EXPECT_EQ(g.numbers, (std::array<int, 6>{2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(g.FocusLaneRow.empty());
  EXPECT_FALSE(g.reward.has_value());
  EXPECT_EQ(g.version, BLOCKRISE_VERSION);
  EXPECT_TRUE(g.isReal);
}

TEST(Globals, BoardHasTheCellPlacesAndAnEmptyBorder) {
  // Centres of nothing are implied, only stored places: both lists step by 92, so lane 4, row 3 is
  // expected at 337, 264.
  const int xs[] = {61, 153, 245, 337, 429};
  const int ys[] = {80, 172, 264, 356, 448, 540, 632};
  const Globals g;
  for (int lane = 0; lane < data::kLanes; ++lane) {
    for (int row = 0; row < data::kRows; ++row) {
      const auto& cell = g.LanesArray[lane][row];
      if (data::is_playing_cell(lane, row)) {
        // xs has five entries and ys seven, so these indices hold only while is_playing_cell
        // accepts just lanes 1 to 5 and rows 1 to 7.
        EXPECT_EQ(cell, (std::array<int, 3>{xs[lane - 1], ys[row - 1], 0})) << lane << "," << row;
      } else {
        EXPECT_EQ(cell, (std::array<int, 3>{0, 0, 0})) << lane << "," << row;
      }
    }
  }
}

TEST(Globals, PraiseWordsAreThirtyTwoDistinctWordsInOrder) {
  // Copying into std::string makes the set compare text and not pointers; a repeated word would
  // lower the count.
  const std::set<std::string> distinct(Globals::words1.begin(), Globals::words1.end());
  EXPECT_EQ(distinct.size(), 32u);
  EXPECT_STREQ(Globals::words1.front(), "VERY GOOD");
  EXPECT_STREQ(Globals::words1[14], "MIND-BLOWING");
  EXPECT_STREQ(Globals::words1.back(), "SUPER");
}

TEST(Globals, JsonCarriesTheFieldsUnderTheirOwnNames) {
  Globals g;
  // Too large for 32 bits, so a narrowed score would fail here.
  g.score = 9999999999999;
  g.FocusLaneRow = {{2, 7}, {3, 1}};
  g.reward = 150;
  const nlohmann::json j = data::globals_json(g);
  EXPECT_EQ(j["score"], 9999999999999);
  EXPECT_EQ(j["FocusLaneRow"], nlohmann::json({{2, 7}, {3, 1}}));
  EXPECT_EQ(j["reward"], 150);
  EXPECT_EQ(j["costHammer"], 320);
  EXPECT_EQ(j["numbers"], nlohmann::json({2, 3, 4, 5, 6, 7}));
  // An unset reward is written as null, not left out.
  EXPECT_TRUE(data::globals_json(Globals{})["reward"].is_null());
  EXPECT_FALSE(j.contains("LanesArray"));
}

}  // namespace
