/*
 * Tests the turn rules on small boards, without a view or a clock. Model writes the lanes straight
 * into the record and fixes the next block, and each test then shoots, uses a tool or calls a
 * single pass. A shot slides, lands and goes through checking and compacting until nothing merges;
 * finish_cycle then reports the turn end and returns to idle. Most tests leave that loop to
 * rules::resolve, and the first one steps through it by hand. Block ids stand for doubling values:
 * 2 is 2A, 3 is 4A, 7 is 64A, and a merge scores the value of the block it makes.
 */
#include "rules/turn.h"

#include <gtest/gtest.h>

#include "platform/scripted.h"

namespace {

using data::Cell;
using rules::Phase;
using rules::Shot;
using rules::Turn;

// A record with five lanes of seven ids (row 1 first) and a fixed next block.
struct Model {
  data::Globals g;
  platform::ScriptedRandom random{7};
  // Built from the record and the random source, so both must be declared above it.
  Turn turn{g, random};

  Model(std::initializer_list<std::array<int, 7>> lanes, int next) {
    int lane = 1;
    for (const auto& l : lanes) {
      for (int row = 1; row <= 7; ++row) data::block_at(g.LanesArray, lane, row) = l[row - 1];
      ++lane;
    }
    // With six equal entries the draw gives the same block whichever index comes up. The set must
    // be filled before draw_next() reads it.
    g.numbers = {next, next, next, next, next, next};
    turn.draw_next();
  }

  // Gives a copy in the constructor's order, row 1 first, so a result can be compared with a
  // literal lane.
  std::array<int, 7> lane(int l) const {
    std::array<int, 7> ids{};
    for (int row = 1; row <= 7; ++row) ids[row - 1] = data::block_at(g.LanesArray, l, row);
    return ids;
  }
  // A shot played to its turn end, with the next block drawn as the view draws it.
  rules::TurnEnd play(int lane) {
    const Shot s = turn.shoot(lane);
    EXPECT_NE(s.kind, Shot::Kind::Refused);
    // A hit on a full lane has no slide, so its next block is drawn right away. A sliding shot
    // gets its draw only after land(), in the branch below.
    if (s.kind != Shot::Kind::Slides) turn.draw_next();
    if (turn.phase() == Phase::Sliding) {
      turn.land();
      turn.draw_next();
    }
    return rules::resolve(turn);
  }
};

using Lane = std::array<int, 7>;

TEST(Turn, AShotWalksThePhasesAndEveryMergeOfAChainCounts) {
  // 2A lands under 2A beside 4A: the pair makes 4A, which then meets the 4A beside it.
  Model m({{2, 0, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0, 0}}, 2);
  const Shot s = m.turn.shoot(1);
  EXPECT_EQ(s.kind, Shot::Kind::Slides);
  EXPECT_EQ(s.cell, (Cell{1, 2}));
  EXPECT_EQ(m.turn.phase(), Phase::Sliding);
  m.turn.land();
  m.turn.draw_next();
  EXPECT_EQ(m.turn.undo_cell(), (Cell{1, 2}));
  EXPECT_TRUE(m.turn.undo_cell_holds_shot());

  std::vector<Phase> phases;
  int passes_with_merges = 0;
  // Does in single steps what play() leaves to rules::resolve, so that the phases can be recorded.
  // Pass one makes 4A from the two 2A, pass two makes 8A from the two 4A, and pass three finds
  // nothing and ends the turn. Hence five phases, of which two are checks with a merge.
  while (m.turn.phase() == Phase::Checking || m.turn.phase() == Phase::Compacting) {
    phases.push_back(m.turn.phase());
    if (m.turn.phase() == Phase::Checking) {
      passes_with_merges += m.turn.checkAdjacents().merged ? 1 : 0;
    } else {
      m.turn.fill_blanks();
    }
  }
  EXPECT_EQ(m.turn.phase(), Phase::TurnEnd);
  EXPECT_EQ(passes_with_merges, 2);
  EXPECT_EQ(phases, (std::vector<Phase>{Phase::Checking, Phase::Compacting, Phase::Checking,
                                        Phase::Compacting, Phase::Checking}));
  EXPECT_EQ(m.lane(1), (Lane{4, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(m.lane(2), (Lane{0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(m.g.score, 4 + 8);
  EXPECT_EQ(m.g.bestScore, 12);
  EXPECT_EQ(m.g.comboCounter, 2);
  EXPECT_EQ(m.g.maxOcta, 4);

  const rules::TurnEnd end = m.turn.finish_cycle();
  EXPECT_FALSE(end.undo_allowed) << "a shot that merged cannot be taken back";
  EXPECT_FALSE(end.blocked);
  EXPECT_FALSE(end.new_max) << "below 10 the highest block brings no popup";
  EXPECT_FALSE(end.praise);
  // Without praise the combo count is cleared at the turn end; a praised combo keeps it until
  // take_combo().
  EXPECT_EQ(m.g.comboCounter, 0);
  EXPECT_EQ(m.turn.phase(), Phase::Idle);
}

TEST(Turn, APassReportsEachEntryWithTheBlocksAroundItBeforeAndAfter) {
  Model m({{5, 5, 0, 0, 0, 0, 0}}, 2);
  data::Globals& g = m.g;
  // No shot is played: the pass starts from the cells listed here, so this one entry stands for a
  // block that has just landed in row 2.
  g.FocusLaneRow = {{1, 2}};
  const rules::Pass pass = m.turn.checkAdjacents();
  ASSERT_EQ(pass.entries.size(), 1u);
  const rules::PassEntry& e = pass.entries[0];
  ASSERT_TRUE(e.merge);
  EXPECT_EQ(e.merge->pattern, rules::Pattern::front);
  // The first number is the entry's own cell and the second the block in front of it. The two 5s
  // become a 6 in the front cell, and the entry's cell is left empty.
  EXPECT_EQ(e.before, (std::array<int, 5>{5, 5, 0, 0, 0}));
  EXPECT_EQ(e.after, (std::array<int, 5>{0, 6, 0, 0, 0}));
  EXPECT_EQ(e.step, 1);
  EXPECT_EQ(g.FocusLaneRow, (std::vector<Cell>{{1, 1}})) << "the keeper is the next pass's entry";
}

// With no free cell in the lane, a shot counts only if it equals the block in row 7, and then
// raises it by one id without sliding. A refused shot must leave the board, the score and the idle
// phase as they were.
TEST(Turn, FullLanes) {
  struct Case {
    const char* what;
    int bottom;
    int next;
    Shot::Kind kind;
    int bottom_after;
  };
  const Case cases[] = {
      {"an equal bottom block rises at once", 6, 6, Shot::Kind::Hits, 7},
      {"a different bottom block refuses the shot", 6, 5, Shot::Kind::Refused, 6},
      {"the last block takes no hit", 260, 260, Shot::Kind::Refused, 260},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Row 6 holds a 6 in every case, yet only row 7 decides: a shot of 5 onto a bottom 6 is
    // refused.
    Model m({{1, 2, 3, 4, 5, 6, c.bottom}}, c.next);
    m.g.myScoreMultiplier = 5;
    const Shot s = m.turn.shoot(1);
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(data::block_at(m.g.LanesArray, 1, 7), c.bottom_after);
    if (c.kind == Shot::Kind::Hits) {
      EXPECT_EQ(m.g.score, 64 * 5) << "7 is 64A, times the multiplier";
      EXPECT_EQ(m.turn.phase(), Phase::Checking);
      EXPECT_FALSE(m.turn.undo_possible());
    } else {
      EXPECT_EQ(m.g.score, 0);
      EXPECT_EQ(m.turn.phase(), Phase::Idle);
    }
  }
}

TEST(Turn, NoMergePassesTheLastBlock) {
  // Two 512Z side by side stay; two 256Z make the last block, a new highest one.
  Model stay({{260, 0, 0, 0, 0, 0, 0}, {0}}, 260);
  stay.play(2);
  EXPECT_EQ(stay.lane(1)[0], 260);
  EXPECT_EQ(stay.lane(2)[0], 260);

  Model reach({{259, 0, 0, 0, 0, 0, 0}, {0}}, 259);
  const rules::TurnEnd end = reach.play(2);
  // The pair leaves one block and one empty cell, so the sum is 260 whichever of the two lanes
  // keeps it.
  EXPECT_EQ(reach.lane(1)[0] + reach.lane(2)[0], 260);
  EXPECT_EQ(reach.g.maxOcta, 260);
  EXPECT_TRUE(end.new_max);
}

TEST(Turn, TurnEnds) {
  // Lanes 1 to 4 full without equal neighbours, lane 5 one gap short: the shot fills the board.
  const std::initializer_list<std::array<int, 7>> nearly_full = {{1, 2, 3, 4, 5, 6, 7},
                                                                 {8, 9, 10, 11, 12, 13, 14},
                                                                 {1, 2, 3, 4, 5, 6, 7},
                                                                 {8, 9, 10, 11, 12, 13, 14},
                                                                 {1, 2, 3, 4, 5, 6, 0}};
  Model blocked(nearly_full, 20);
  // Replaced after the constructor has drawn, so 20 is still the block to shoot and 21 is drawn
  // once it lands. The bottom row is then 7, 14, 7, 14, 20, and no lane can take a 21.
  blocked.g.numbers = {21, 21, 21, 21, 21, 21};
  const rules::TurnEnd over = blocked.play(5);
  EXPECT_TRUE(over.blocked);
  EXPECT_FALSE(over.praise || over.new_max);
  EXPECT_EQ(blocked.g.gameover, 1);

  Model matching(nearly_full, 20);
  // Here 14 is drawn after the shot, and it equals the bottom blocks of lanes 2 and 4, so a hit is
  // still possible.
  matching.g.numbers = {14, 14, 14, 14, 14, 14};
  const rules::TurnEnd on = matching.play(5);
  EXPECT_FALSE(on.blocked) << "a full board whose bottom row holds the next block is not over";
  EXPECT_TRUE(on.undo_allowed) << "a shot that merged nothing can be taken back";

  // 2A under 2A, 4A, 8A and 16A up the lane: four merges in a row are praised.
  Model combo({{5, 4, 3, 2, 0, 0, 0}}, 2);
  const rules::TurnEnd praised = combo.play(1);
  EXPECT_TRUE(praised.praise);
  EXPECT_EQ(combo.lane(1), (Lane{6, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(combo.g.score, 4 + 8 + 16 + 32);
  // Taking the count also clears it, so it can be paid only once.
  EXPECT_EQ(combo.turn.take_combo(), 4) << "the count waits for the praise to pay it";
  EXPECT_EQ(combo.g.comboCounter, 0);

  Model popup({{9, 0, 0, 0, 0, 0, 0}}, 9);
  const rules::TurnEnd unlocked = popup.play(1);
  EXPECT_TRUE(unlocked.new_max) << "a new highest block of 10 brings the popup";
  EXPECT_EQ(popup.g.newMaxOcta, 1);
  // The return value tells whether the tier changed. The call clears the newMaxOcta flag either
  // way, as the next check shows.
  EXPECT_FALSE(popup.turn.enter_new_max()) << "10 is still tier A";
  EXPECT_EQ(popup.g.newMaxOcta, 0);
  popup.turn.unlock_next_blocks();
  // The spawn set follows the new highest block only after unlock_next_blocks().
  EXPECT_EQ(popup.g.numbers, data::Dict_numbers().spawn_set(10));
}

TEST(Turn, ToolsAndTheContinueChangeTheGridAndTheTurnResolvesIt) {
  // The hammer frees a cell: the block above falls and merges.
  Model smash({{3, 5, 3, 0, 0, 0, 0}}, 2);
  smash.turn.smash({1, 2});
  // Compacting comes before any check: the lane goes from 3, 0, 3 to 3, 3, and only then can the
  // pair merge into a 4.
  EXPECT_EQ(smash.turn.phase(), Phase::Compacting);
  rules::resolve(smash.turn);
  EXPECT_EQ(smash.lane(1), (Lane{4, 0, 0, 0, 0, 0, 0}));

  // The swap brings 8A beside 8A.
  Model swap({{3, 0, 0, 0, 0, 0, 0}, {5, 3, 0, 0, 0, 0, 0}}, 2);
  swap.turn.exchange({2, 1}, {2, 2});
  // Both swapped cells are handed over for checking. After the exchange, the 3 in cell (2, 1) lies
  // beside the 3 of lane 1, and the merged 4 stays in lane 2.
  swap.turn.check_swapped({2, 1}, {2, 2});
  rules::resolve(swap.turn);
  EXPECT_EQ(swap.lane(1), (Lane{0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(swap.lane(2), (Lane{4, 5, 0, 0, 0, 0, 0}));

  // The undo gives the shot back as the next block, while its cell still holds it.
  Model undo({{7, 0, 0, 0, 0, 0, 0}}, 2);
  undo.play(1);
  EXPECT_TRUE(undo.turn.undo_cell_holds_shot());
  undo.turn.undo();
  EXPECT_EQ(undo.turn.next(), 2);
  EXPECT_EQ(undo.lane(1), (Lane{7, 0, 0, 0, 0, 0, 0}));
  undo.play(1);
  undo.turn.smash({1, 2});
  rules::resolve(undo.turn);
  EXPECT_FALSE(undo.turn.undo_cell_holds_shot()) << "the hammer took the shot's block";

  // The continue frees twelve cells of a finished game.
  Model over({{1, 2, 3, 4, 5, 6, 7},
              {8, 9, 10, 11, 12, 13, 14},
              {1, 2, 3, 4, 5, 6, 7},
              {8, 9, 10, 11, 12, 13, 14},
              {1, 2, 3, 4, 5, 6, 7}},
             20);
  over.g.gameover = 1;
  over.turn.continue_game();
  EXPECT_EQ(over.g.gameover, 0);
  for (Cell c : rules::kContinueCells) EXPECT_EQ(data::block_at(over.g.LanesArray, c), 0);
  rules::resolve(over.turn);
  for (int lane = 1; lane <= 5; ++lane) {
    const Lane ids = over.lane(lane);
    // Free cells may only follow the blocks, so an empty row with a block in the next row means
    // that compacting was left unfinished.
    for (int row = 1; row < 7; ++row)
      EXPECT_FALSE(ids[row - 1] == 0 && ids[row] != 0) << "a gap in lane " << lane;
  }
}

TEST(Turn, TheSmallestBlockLeavesWhenANewHighestBlockSaysSo) {
  int highest = 1;
  while (data::Dict_numbers().removal_id(highest) == 0) ++highest;
  const int smallest = data::Dict_numbers().removal_id(highest);
  // The smallest block sits on both sides of the highest one and in the next lane too, so every
  // copy must go, and the highest block must then move up to row 1.
  Model m({{smallest, highest, smallest, 0, 0, 0, 0}, {smallest, 0, 0, 0, 0, 0, 0}}, 2);
  // Set by hand, because the board was filled without any merge that could raise it.
  m.g.maxOcta = highest;
  m.turn.removeMinBlocks();
  rules::resolve(m.turn);
  EXPECT_EQ(m.lane(1), (Lane{highest, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(m.lane(2), (Lane{0, 0, 0, 0, 0, 0, 0}));
}

TEST(Turn, ARestartClearsTheGameButNotTheBestScore) {
  Model m({{5, 4, 3, 2, 0, 0, 0}}, 2);
  m.play(1);
  m.g.myScoreMultiplier = 5;
  m.g.myLevel = "B";
  m.turn.restart();
  EXPECT_EQ(m.g.score, 0);
  // The play before the restart made 4 + 8 + 16 + 32 = 60 from its four merges.
  EXPECT_EQ(m.g.bestScore, 60);
  EXPECT_EQ(m.g.maxOcta, 0);
  EXPECT_EQ(m.g.myScoreMultiplier, 1);
  EXPECT_EQ(m.g.myLevel, "A");
  EXPECT_EQ(m.g.numbers, (std::array<int, 6>{2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(m.lane(1), (Lane{0, 0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(m.turn.undo_possible());
}

}  // namespace
