/*
 * Pins down the merge rules on small boards written as literals. The grid helper turns lanes of
 * ids into a board, find_merge is asked about one focus cell, and its answer is compared with a
 * table row or with single expectations. The later tests cover compact, which closes the gaps in a
 * lane and records the cells it shifted, and board_blocked, which tells whether the next block has
 * nowhere to go. Cells are written {lane, row}, both counted from 1, and blocks close up towards
 * row 1.
 */
#include "rules/merge_rule.h"

#include <gtest/gtest.h>

namespace {

using data::Cell;
using rules::Pattern;

// Builds a grid from five lanes of seven ids.
data::Lanes grid(std::initializer_list<std::array<int, 7>> lanes) {
  data::Lanes g = data::empty_board();
  int lane = 1;
  for (const auto& l : lanes) {
    // Rows count from 1 but the array from 0, hence row - 1. Ids left out of a lane's braces are
    // zero, so {5} means a 5 in row 1 above six empty cells.
    for (int row = 1; row <= 7; ++row) g[lane][row][2] = l[row - 1];
    ++lane;
  }
  return g;
}

// k is how far the id rises, one for each block absorbed, so it equals the size of emptied. The
// order of emptied matters, as vectors compare element by element: front, right, left. When the
// focus is kept and its front cell is emptied, next lies one row above the keeper: keeper {2, 2}
// with {2, 1} emptied gives {2, 1}.
struct PatternCase {
  const char* what;
  data::Lanes board;
  Cell focus;
  Pattern pattern;
  Cell keeper;
  int k;
  std::vector<Cell> emptied;
  Cell next;
};

TEST(MergeRule, PatternTable) {
  const PatternCase cases[] = {
      {"two 8A along a lane merge by front into the upper cell",
       grid({{4, 4, 0, 0, 0, 0, 0}}),
       {1, 2},
       Pattern::front,
       {1, 1},
       1,
       {{1, 2}},
       {1, 1}},
      {"front, right and left in a T: frontrightleft keeps the focus",
       grid({{0, 2, 0, 0, 0, 0, 0}, {2, 2, 0, 0, 0, 0, 0}, {0, 2, 0, 0, 0, 0, 0}}),
       {2, 2},
       Pattern::frontrightleft,
       {2, 2},
       3,
       {{2, 1}, {3, 2}, {1, 2}},
       {2, 1}},
      {"front and right",
       grid({{0}, {14, 14, 0, 0, 0, 0, 0}, {0, 14, 0, 0, 0, 0, 0}}),
       {2, 2},
       Pattern::frontright,
       {2, 2},
       2,
       {{2, 1}, {3, 2}},
       {2, 1}},
      {"front and left",
       grid({{0, 6, 0, 0, 0, 0, 0}, {6, 6, 0, 0, 0, 0, 0}}),
       {2, 2},
       Pattern::frontleft,
       {2, 2},
       2,
       {{2, 1}, {1, 2}},
       {2, 1}},
      {"right and left",
       grid({{5}, {5}, {5}}),
       {2, 1},
       Pattern::rightleft,
       {2, 1},
       2,
       {{3, 1}, {1, 1}},
       {2, 1}},
      {"right alone", grid({{0}, {7}, {7}}), {2, 1}, Pattern::right, {2, 1}, 1, {{3, 1}}, {2, 1}},
      {"left alone", grid({{7}, {7}}), {2, 1}, Pattern::left, {2, 1}, 1, {{1, 1}}, {2, 1}},
      {"front wins over an equal rear, which stays",
       grid({{3, 3, 3, 0, 0, 0, 0}}),
       {1, 2},
       Pattern::front,
       {1, 1},
       1,
       {{1, 2}},
       {1, 1}},
      {"right wins over an equal rear",
       grid({{0}, {3, 3, 0, 0, 0, 0, 0}, {3}}),
       {2, 1},
       Pattern::right,
       {2, 1},
       1,
       {{3, 1}},
       {2, 1}},
      {"rear alone keeps row 1",
       grid({{9, 9, 0, 0, 0, 0, 0}}),
       {1, 1},
       Pattern::rear,
       {1, 1},
       1,
       {{1, 2}},
       {1, 1}},
  };
  for (const PatternCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto m = rules::find_merge(c.board, c.focus);
    // ASSERT leaves the whole test here, because the lines below would read through an empty
    // optional; the remaining cases are then not run.
    ASSERT_TRUE(m.has_value());
    EXPECT_STREQ(rules::pattern_name(m->pattern), rules::pattern_name(c.pattern));
    EXPECT_EQ(m->keeper, c.keeper);
    EXPECT_EQ(m->k, c.k);
    EXPECT_EQ(m->emptied, c.emptied);
    EXPECT_EQ(m->next, c.next);
  }
}

TEST(MergeRule, NoMergeCases) {
  struct Case {
    const char* what;
    data::Lanes board;
    Cell focus;
  };
  const Case cases[] = {
      {"empty focus", grid({{0, 4, 0, 0, 0, 0, 0}}), {1, 1}},
      {"different neighbours", grid({{2, 3, 0, 0, 0, 0, 0}, {4}}), {1, 1}},
      {"row 7 has no rear and lane 5 no right",
       grid({{0}, {0}, {0}, {0}, {0, 0, 0, 0, 0, 0, 8}}),
       {5, 7}},
      {"equal blocks diagonally do not touch", grid({{5}, {0, 5, 0, 0, 0, 0, 0}}), {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(rules::find_merge(c.board, c.focus).has_value());
  }
}

TEST(MergeRule, AMergePastTheLastBlockDoesNotApply) {
  // 259 with equal front, right and left would become 262, which has no
  // row; the later patterns each need a neighbour not to match, so none applies.
  EXPECT_FALSE(rules::find_merge(grid({{0, 259}, {259, 259}, {0, 259}}), {2, 2}).has_value());
  // Two 259s still make the last block.
  auto m = rules::find_merge(grid({{259, 259}}), {1, 2});
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->pattern, Pattern::front);
  // 258 with three equal neighbours would pass 260; with two it reaches it.
  EXPECT_FALSE(rules::find_merge(grid({{0, 258}, {258, 258}, {0, 258}}), {2, 2}).has_value());
  EXPECT_EQ(rules::find_merge(grid({{0, 0}, {258, 258}, {0, 258}}), {2, 2})->pattern,
            Pattern::frontright);
  // Two 260s touch but cannot merge at all.
  EXPECT_FALSE(rules::find_merge(grid({{260, 260}}), {1, 2}).has_value());
}

// Slides come in the same order as the emptied cells: front, right, left. The front slide turns
// with the keeper: toLeft when the focus is kept, toRight when the front cell is.
TEST(MergeRule, SlidesFollowThePattern) {
  data::Lanes g = grid({{0, 2, 0, 0, 0, 0, 0}, {2, 2, 0, 0, 0, 0, 0}, {0, 2, 0, 0, 0, 0, 0}});
  auto m = rules::find_merge(g, {2, 2});
  ASSERT_TRUE(m.has_value());
  ASSERT_EQ(m->slides.size(), 3u);
  EXPECT_EQ(m->slides[0].kind, rules::Slide::toLeft);
  EXPECT_EQ(m->slides[0].tint2, (Cell{2, 1}));
  EXPECT_EQ(m->slides[1].kind, rules::Slide::up);
  EXPECT_EQ(m->slides[2].kind, rules::Slide::down);
  EXPECT_EQ(m->slides[2].tint2, (Cell{1, 2}));
  auto front = rules::find_merge(grid({{4, 4}}), {1, 2});
  ASSERT_EQ(front->slides.size(), 1u);
  EXPECT_EQ(front->slides[0].kind, rules::Slide::toRight);
  EXPECT_EQ(front->slides[0].target, (Cell{1, 1}));
}

TEST(Compaction, ClosesGapsAndAppendsTheCellsOfEveryShift) {
  struct Case {
    const char* what;
    std::array<int, 7> lane;
    std::array<int, 7> after;
    // Each pass takes an empty cell directly above a block, shifts the rest of the lane up by one
    // and appends the rows from that cell to 6. For {0, 5, 0, 6, 0, 0, 0} the first pass starts at
    // row 1 and appends 1 to 6, leaving {5, 0, 6, 0, 0, 0, 0}; the second starts at row 2 and
    // appends 2 to 6.
    std::vector<int> rows_appended;
  };
  const Case cases[] = {
      {"(empty, A, empty, B, ...)",
       {0, 5, 0, 6, 0, 0, 0},
       {5, 6, 0, 0, 0, 0, 0},
       {1, 2, 3, 4, 5, 6, 2, 3, 4, 5, 6}},
      {"a lone block at row 7 needs six passes",
       {0, 0, 0, 0, 0, 0, 9},
       {9, 0, 0, 0, 0, 0, 0},
       {6, 5, 6, 4, 5, 6, 3, 4, 5, 6, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}},
      {"no gap appends nothing", {2, 3, 4, 0, 0, 0, 0}, {2, 3, 4, 0, 0, 0, 0}, {}},
      {"order is kept",
       {0, 7, 3, 0, 0, 5, 0},
       {7, 3, 5, 0, 0, 0, 0},
       {1, 2, 3, 4, 5, 6, 4, 5, 6, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data::Lanes g = grid({{0}, {0}, c.lane});
    std::vector<Cell> focus{{5, 5}};
    rules::compact(g, focus);
    for (int row = 1; row <= 7; ++row) EXPECT_EQ(g[3][row][2], c.after[row - 1]) << row;
    // The sizes must agree before the loop below indexes focus[i + 1].
    ASSERT_EQ(focus.size(), c.rows_appended.size() + 1);
    EXPECT_EQ(focus[0], (Cell{5, 5}));  // what the list held stays first
    for (std::size_t i = 0; i < c.rows_appended.size(); ++i)
      EXPECT_EQ(focus[i + 1], (Cell{3, c.rows_appended[i]})) << i;
  }
}

TEST(GameOverTest, BlockedOnlyWhenFullAndNoBottomBlockEqualsTheNext) {
  // Row 7 reads 2, 3, 4, 5, 6 across the lanes, so a next of 7 matches no bottom block, although 7
  // stands higher up in every lane.
  data::Lanes full = grid({{2, 3, 4, 5, 6, 7, 2},
                           {3, 4, 5, 6, 7, 2, 3},
                           {4, 5, 6, 7, 2, 3, 4},
                           {5, 6, 7, 2, 3, 4, 5},
                           {6, 7, 2, 3, 4, 5, 6}});
  EXPECT_TRUE(rules::board_blocked(full, 7));
  EXPECT_FALSE(rules::board_blocked(full, 4));  // lane 3's bottom block
  full[5][7][2] = 0;
  EXPECT_FALSE(rules::board_blocked(full, 7));
}

}  // namespace
