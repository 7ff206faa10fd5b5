/*
 * Works out merges and gaps on the grid of five lanes and seven rows, where id 0 is an empty cell.
 * `find_merge` only reads the grid and describes a merge, which the caller then writes; `compact`
 * moves blocks itself and adds the cells it touched to the focus list for the next pass.
 * `lane_takes` and `board_blocked` judge whether a shot still has a place.
 */
#include "rules/merge_rule.h"

namespace rules {

namespace {

using data::Cell;

int id_at(const data::Lanes& lanes, Cell c) {
  return data::block_at(lanes, c);
}

}  // namespace

const char* pattern_name(Pattern p) {
  switch (p) {
    case Pattern::frontrightleft:
      return "frontrightleft";
    case Pattern::frontright:
      return "frontright";
    case Pattern::frontleft:
      return "frontleft";
    case Pattern::rightleft:
      return "rightleft";
    case Pattern::right:
      return "right";
    case Pattern::left:
      return "left";
    case Pattern::front:
      return "front";
    case Pattern::rear:
      return "rear";
  }
  return "";
}

std::optional<Merge> find_merge(const data::Lanes& lanes, Cell f) {
  if (!data::is_playing_cell(f.lane, f.row)) return std::nullopt;
  const int id = id_at(lanes, f);
  // An empty focus must stop here, or its empty neighbours would match it as equal ids.
  if (id == 0) return std::nullopt;
  const Cell up{f.lane, f.row - 1};
  const Cell down{f.lane, f.row + 1};
  const Cell right{f.lane + 1, f.row};
  const Cell left{f.lane - 1, f.row};
  // The bounds test comes first, so a neighbour off the board is no match and is never read.
  auto matches = [&](Cell c) {
    return data::is_playing_cell(c.lane, c.row) && id_at(lanes, c) == id;
  };
  const bool U = matches(up), R = matches(right), L = matches(left), D = matches(down);

  struct Candidate {
    bool applies;
    Pattern pattern;
    Cell keeper;
    std::vector<Cell> emptied;
    Cell next;
    std::vector<SlideSpec> slides;
  };
  // The conditions exclude one another, so at most one row applies to a focus. The block below
  // counts only when none of the other three matches. With 5 in the focus, right and left and
  // another id above, `rightleft` applies: k is 2, the focus becomes 7 and both sides are emptied.
  const Candidate table[] = {
      {U && R && L,
       Pattern::frontrightleft,
       f,
       {up, right, left},
       up,
       {{Slide::toLeft, f, f, up}, {Slide::up, f, f, left}, {Slide::down, f, f, left}}},
      {U && R && !L,
       Pattern::frontright,
       f,
       {up, right},
       up,
       {{Slide::toLeft, f, f, up}, {Slide::up, f, f, right}}},
      {U && !R && L,
       Pattern::frontleft,
       f,
       {up, left},
       up,
       {{Slide::toLeft, f, f, up}, {Slide::down, f, f, left}}},
      {!U && R && L,
       Pattern::rightleft,
       f,
       {right, left},
       f,
       {{Slide::up, f, f, left}, {Slide::down, f, f, left}}},
      {!U && R && !L, Pattern::right, f, {right}, f, {{Slide::up, f, f, right}}},
      {!U && !R && L, Pattern::left, f, {left}, f, {{Slide::down, f, f, left}}},
      {U && !R && !L, Pattern::front, up, {f}, up, {{Slide::toRight, up, f, up}}},
      {!U && !R && !L && D, Pattern::rear, f, {down}, f, {{Slide::toLeft, f, f, down}}},
  };
  for (const Candidate& c : table) {
    if (!c.applies) continue;
    const int k = static_cast<int>(c.emptied.size());
    // Each absorbed block adds one id: 259 may absorb one block to become 260, but not two.
    if (!data::Catalogue::can_raise(id, k)) continue;
    Merge m;
    m.pattern = c.pattern;
    m.keeper = c.keeper;
    m.k = k;
    m.emptied = c.emptied;
    m.merging.push_back(f);
    // Only `front` has a keeper other than the focus. It empties the focus itself, so the loop
    // below skips that cell and `merging` holds each cell once.
    if (!(c.keeper == f)) m.merging.push_back(c.keeper);
    for (Cell e : c.emptied)
      if (!(e == f)) m.merging.push_back(e);
    // In the patterns that empty the cell above, the risen block stays in the focus for now, but
    // the compaction pulls it one row up. That is why `next` names the upper cell there.
    m.next = c.next;
    m.slides = c.slides;
    return m;
  }
  return std::nullopt;
}

// Each shift moves a block by one row only, hence the repeated passes. A lane starting 0, 0, 5
// becomes 0, 5, 0 in the first pass and 5, 0, 0 in the second. The focus list is added to, never
// cleared, and may hold a cell several times or name an empty one, for which `find_merge` finds
// nothing.
void compact(data::Lanes& lanes, std::vector<Cell>& focus) {
  for (int lane = 1; lane <= 5; ++lane) {
    for (int pass = 0; pass < 7; ++pass) {
      for (int i = 1; i <= 6; ++i) {
        if (data::block_at(lanes, lane, i) != 0 || data::block_at(lanes, lane, i + 1) == 0)
          continue;
        for (int j = i; j <= 6; ++j)
          data::block_at(lanes, lane, j) = data::block_at(lanes, lane, j + 1);
        data::block_at(lanes, lane, 7) = 0;
        for (int j = i; j <= 6; ++j) focus.push_back(Cell{lane, j});
      }
    }
  }
}

bool lane_takes(const data::Lanes& lanes, int lane, int next) {
  for (int row = 1; row <= 7; ++row)
    if (data::block_at(lanes, lane, row) == 0) return true;
  // Reached only when the lane is full, so row 7 holds a block.
  return data::block_at(lanes, lane, 7) == next && data::Catalogue::can_raise(next, 1);
}

bool board_blocked(const data::Lanes& lanes, int next) {
  for (int lane = 1; lane <= 5; ++lane)
    for (int row = 1; row <= 7; ++row)
      if (data::block_at(lanes, lane, row) == 0) return false;
  for (int lane = 1; lane <= 5; ++lane)
    if (data::block_at(lanes, lane, 7) == next) return false;
  return true;
}

}  // namespace rules
