#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "board/board.h"
#include "game_fixture.h"
#include "shell/home_screen.h"

namespace {

using nlohmann::json;

// Lane 1 holds 16A 8A 4A 2A; a 2A shot below sets off four merges up the lane.
SaveSpec four_merge_lane() {
  SaveSpec s;
  s.board[0] = {5, 4, 3, 2, 0, 0, 0};
  s.board[1] = {7, 0, 0, 0, 0, 0, 0};
  return s;
}

TEST(Cycle, OneMergeMakesTwoPassesAtPointThreeAndPointSevenSix) {
  Harness h;
  SaveSpec save;
  save.board[1] = {4, 0, 0, 0, 0, 0, 0};
  start_game(h, save, 2);  // 8A under an 8A
  h.tap("btn_lane2");
  h.advance(0.29);
  EXPECT_EQ(cell(h, 2, 2), 4);
  h.advance(0.02);
  EXPECT_EQ(cell(h, 2, 1), 5);  // the first pass merged by front
  EXPECT_EQ(cell(h, 2, 2), 0);
  EXPECT_EQ(h.g().comboCounter, 1);
  EXPECT_EQ(h.state()["sounds"], json::array({"bip0", "bip1"}));
  h.advance(0.44);  // 0.75 s after the tap: the second pass is still to come
  EXPECT_FALSE(lanes_enabled(h));
  h.advance(0.02);
  EXPECT_TRUE(lanes_enabled(h));
  EXPECT_FALSE(h.node("btn_undo")["enabled"].get<bool>());
  EXPECT_EQ(h.g().comboCounter, 0);
  EXPECT_EQ(h.g().score, 1 + 16);
  EXPECT_EQ(h.text("lbl_score"), "17");
  EXPECT_EQ(h.g().maxOcta, 5);
  EXPECT_EQ(h.g().newMaxOcta, 1);  // below 10 it opens nothing and stays pending
}

TEST(Cycle, TheMergedViewsHideUntilTheRedrawAfterPointZeroOne) {
  Harness h;
  SaveSpec save;
  save.board[1] = {4, 0, 0, 0, 0, 0, 0};
  start_game(h, save, 2);
  h.tap("btn_lane2");
  h.advance(0.305);
  EXPECT_EQ(h.node("btn_2_1")["alpha"], 0);
  EXPECT_EQ(h.node("btn_2_2")["alpha"], 0);
  EXPECT_EQ(h.node("node_anim_instances")["visible"], true);
  h.advance(0.01);
  EXPECT_EQ(h.node("btn_2_1")["alpha"], 1);
  EXPECT_EQ(h.text("lbl_2_1"), "16A");
  EXPECT_EQ(h.text("lbl_2_2"), "0");
}

TEST(Cycle, FourMergesArePraisedAndPaidPointNineAfterTheTurnEnd) {
  Harness h;
  start_game(h, four_merge_lane(), 0);
  h.tap("btn_lane1");
  h.advance(2.13);
  EXPECT_FALSE(lanes_enabled(h));
  h.advance(0.02);  // turn end at 2.14 s
  EXPECT_TRUE(lanes_enabled(h));
  EXPECT_EQ(h.g().comboCounter, 4);
  EXPECT_TRUE(h.shown("lbl_Combo_2"));
  EXPECT_EQ(h.text("lbl_Combo_2"), "Combo x4");
  // Beside the cell that kept the last merge's block, (1, 1).
  EXPECT_FLOAT_EQ(h.node("lbl_Combo_2")["x"].get<float>(), 61 - 41);
  EXPECT_NEAR(h.node("lbl_Combo_2")["y"].get<float>(), 80 + 40, 1e-3);
  EXPECT_EQ(h.g().score, 1 + 4 + 8 + 16 + 32);
  EXPECT_EQ(h.g().myDiamonds, 0);
  h.advance(0.88);  // 0.89 s after the turn end
  EXPECT_EQ(h.g().myDiamonds, 0);
  h.advance(0.02);
  EXPECT_EQ(h.g().myDiamonds, 4);
  EXPECT_EQ(h.g().comboCounter, 0);
  EXPECT_TRUE(h.shown("lbl_Combo_1"));
  json s = h.state();
  std::vector<std::string> sounds = s["sounds"];
  EXPECT_EQ(sounds, (std::vector<std::string>{"bip0", "bip1", "bip2", "bip3", "bip4", "coins"}));
  h.advance(1.5);
  EXPECT_FALSE(h.shown("lbl_Combo_1"));
  EXPECT_FALSE(h.shown("lbl_Combo_2"));
}

TEST(Cycle, AShotDuringThePraiseSoundsItsOwnTurnsFirstMerge) {
  Harness h;
  SaveSpec save = four_merge_lane();
  save.board[2] = {2, 0, 0, 0, 0, 0, 0};  // a "2A" for the next shot to meet
  start_game(h, save, 0);
  h.random().queue(0);  // the next block, a "2A" too
  h.tap("btn_lane1");
  h.advance(2.15);  // the turn end: the praise runs, the lanes take shots
  ASSERT_TRUE(h.shown("lbl_Combo_2"));
  h.recorder().take_sounds();
  h.tap("btn_lane3");
  h.advance(0.5);
  std::vector<std::string> sounds = h.state()["sounds"];
  EXPECT_EQ(sounds, (std::vector<std::string>{"bip0", "bip1"}));
  EXPECT_EQ(cell(h, 3, 1), 3);
}

TEST(Cycle, ThreeMergesPayNothing) {
  Harness h;
  SaveSpec save;
  save.board[0] = {4, 3, 2, 0, 0, 0, 0};
  start_game(h, save, 0);
  h.tap("btn_lane1");
  h.advance(5);
  EXPECT_EQ(h.g().LanesArray[1][1][2], 5);
  EXPECT_EQ(h.g().myDiamonds, 0);
  EXPECT_FALSE(h.shown("lbl_Combo_2"));
  EXPECT_EQ(h.g().comboCounter, 0);
}

TEST(Cycle, ANewHighestBlockOfTenOrMoreTakesPrecedenceOverTheCombo) {
  Harness h;
  SaveSpec save;
  save.board[0] = {9, 8, 7, 6, 0, 0, 0};
  save.max_octa = 9;
  start_game(h, save, 4);  // id 6
  h.tap("btn_lane1");
  h.advance(2.15);  // four merges, turn end
  EXPECT_EQ(h.g().maxOcta, 10);
  EXPECT_FALSE(h.shown("lbl_Combo_2"));
  EXPECT_FALSE(lanes_enabled(h));
  EXPECT_EQ(h.g().comboCounter, 4);
  h.advance(1.0);  // the count is cleared after the 1 s wait, unpaid
  EXPECT_EQ(h.g().comboCounter, 0);
  EXPECT_EQ(h.g().numbers, (std::array<int, 6>{2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(h.g().myDiamonds, 0);
}

TEST(Cycle, TheMergePassExaminesTheLastEntryFirst) {
  // A and B on either side of one equal block: B (examined first) absorbs it.
  Harness h;
  SaveSpec save;
  save.board[0] = {5, 0, 0, 0, 0, 0, 0};
  save.board[1] = {5, 0, 0, 0, 0, 0, 0};
  save.board[2] = {5, 0, 0, 0, 0, 0, 0};
  start_game(h, save, 0);
  screen::Home& hm = home(h);
  hm.g.FocusLaneRow = {{1, 1}, {3, 1}};
  hm.board->checkAdjacents();
  EXPECT_EQ(cell(h, 3, 1), 6);  // B kept the block by `left`
  EXPECT_EQ(cell(h, 2, 1), 0);
  EXPECT_EQ(cell(h, 1, 1), 5);  // A found no equal neighbour any more
  EXPECT_EQ(h.g().FocusLaneRow, (std::vector<data::Cell>{{3, 1}}));
}

TEST(Cycle, ABlockedBoardEndsTheGameAndKeepsTheLanesDisabled) {
  Harness h;
  SaveSpec save;
  save.board = {{{2, 3, 4, 5, 6, 7, 2},
                 {3, 4, 5, 6, 7, 2, 3},
                 {4, 5, 6, 7, 2, 3, 4},
                 {5, 6, 7, 2, 3, 4, 5},
                 {6, 7, 2, 3, 4, 5, 0}}};
  start_game(h, save, 5);  // a 64A into the last free cell; next drawn: 32A
  h.random().queue(4);
  h.tap("btn_lane5");
  h.advance(0.16);
  EXPECT_EQ(h.g().gameover, 1);
  EXPECT_FALSE(lanes_enabled(h));
  // The turn-end save ran before the test: the file still says 0.
  EXPECT_NE(file_text(h.save_path()).find("\"gameover\":0"), std::string::npos);
}

TEST(Cycle, AFullBoardWithAMatchingBottomBlockIsNotOver) {
  Harness h;
  SaveSpec save;
  save.board = {{{2, 3, 4, 5, 6, 7, 2},
                 {3, 4, 5, 6, 7, 2, 3},
                 {4, 5, 6, 7, 2, 3, 4},
                 {5, 6, 7, 2, 3, 4, 5},
                 {6, 7, 2, 3, 4, 5, 0}}};
  start_game(h, save, 5);
  h.random().queue(2);  // next block 4: lane 3's bottom block
  h.tap("btn_lane5");
  h.advance(0.16);
  EXPECT_EQ(h.g().gameover, 0);
  EXPECT_TRUE(lanes_enabled(h));
}

TEST(Cycle, EveryTurnSavesAndTheNextStartRestoresTheGame) {
  std::string saved;
  {
    Harness h;
    start_game(h, four_merge_lane(), 0);
    h.tap("btn_lane1");
    h.advance(2.2);
    saved = file_text(h.save_path());
    json j = json::parse(saved);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    // nlohmann's json sorts keys; check the order in the text itself.
    const char* order[] = {
        "\"sound\"",      "\"myLevel\"",    "\"score\"",   "\"bestScore\"",
        "\"myDiamonds\"", "\"LanesArray\"", "\"maxOcta\"", "\"myScoreMultiplier\"",
        "\"gameover\"",   "\"numbers\"",    "\"day\"",     "\"month\""};
    std::size_t at = 0;
    for (const char* key : order) {
      std::size_t found = saved.find(key, at);
      ASSERT_NE(found, std::string::npos) << key;
      at = found;
    }
    EXPECT_EQ(keys.size(), 12u);
    EXPECT_EQ(j["score"], 1 + 60);
    EXPECT_EQ(j["maxOcta"], 6);
  }
  Harness again;
  again.write_save(saved);
  again.launch_to_game();
  EXPECT_EQ(cell(again, 1, 1), 6);
  EXPECT_EQ(again.text("lbl_1_1"), "32A");
  EXPECT_EQ(again.text("lbl_score"), "61");
  EXPECT_EQ(again.g().maxOcta, 6);
}

TEST(Cycle, ASavedBoardWithGapsIsDrawnAsSavedAndTheFirstCompactionClosesThem) {
  Harness h;
  SaveSpec save;
  save.board[3] = {0, 5, 0, 6, 0, 0, 0};
  start_game(h, save, 0);
  EXPECT_EQ(h.text("lbl_4_2"), "16A");
  EXPECT_EQ(h.text("lbl_4_1"), "0");
  // A turn that merges runs a compaction.
  home(h).board->fill_blanks();
  h.advance(0.11);
  EXPECT_EQ(cell(h, 4, 1), 5);
  EXPECT_EQ(cell(h, 4, 2), 6);
}

}  // namespace
