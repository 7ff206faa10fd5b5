#pragma once

#include <optional>
#include <vector>

#include "data/globals.h"

namespace rules {

// The neighbour patterns, in the order they are tried.
enum class Pattern { frontrightleft, frontright, frontleft, rightleft, right, left, front, rear };
const char* pattern_name(Pattern p);

enum class Slide { up, down, toLeft, toRight };

// One slide effect: its target cell's view and the cells whose view tints it borrows.
struct SlideSpec {
  Slide kind;
  data::Cell target;
  data::Cell tint1;
  data::Cell tint2;
};

// What one entry of a merge pass does.
struct Merge {
  Pattern pattern;
  data::Cell keeper;
  int k = 1;                        // blocks absorbed: the keeper rises by k ids
  std::vector<data::Cell> emptied;  // cells set to 0
  std::vector<data::Cell> merging;  // views hidden until the next redraw
  data::Cell next;                  // the entry for the next pass
  std::vector<SlideSpec> slides;
};

// The first pattern that applies at the focus cell, or none. A pattern
// whose result would pass the last block (id 260) does not apply, and the
// next one is tried, since no catalogue row exists above it.
std::optional<Merge> find_merge(const data::Lanes& lanes, data::Cell focus);

// The compaction: seven passes per lane close every gap toward row 1 and
// append, for every shift at row i, the cells i..6 of that lane.
void compact(data::Lanes& lanes, std::vector<data::Cell>& focus);

// True when a shot of `next` up the lane lands or hits: a free cell, or an
// equal bottom block that has a block above it.
bool lane_takes(const data::Lanes& lanes, int lane, int next);

// True when no playing cell is empty and no lane's row-7 block equals `next`.
bool board_blocked(const data::Lanes& lanes, int next);

}  // namespace rules
