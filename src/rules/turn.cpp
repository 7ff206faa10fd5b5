/*
 * Moves a turn from phase to phase while changing the shared record's grid, score and counts.
 * `shoot` places the next block, `checkAdjacents` merges, and `fill_blanks` closes gaps and asks
 * for another pass, until a pass without a merge leads to `finish_cycle`. `FocusLaneRow` carries
 * the cells to check from one step to the next. `resolve` runs these steps in one go; otherwise
 * the caller must call the one that the phase names.
 */
#include "rules/turn.h"

#include <utility>

#include "data/count_ceiling.h"

namespace rules {

namespace {

const data::Catalogue& catalogue() {
  return data::Dict_numbers();
}

}  // namespace

std::array<data::Cell, 5> around(data::Cell c) {
  return {c, data::Cell{c.lane, c.row - 1}, data::Cell{c.lane, c.row + 1},
          data::Cell{c.lane + 1, c.row}, data::Cell{c.lane - 1, c.row}};
}

// The order is that of `around`. A cell off the board stays 0, just like an empty one.
std::array<int, 5> Turn::ids_around(data::Cell focus) const {
  std::array<int, 5> ids{};
  const std::array<data::Cell, 5> cells = around(focus);
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (data::is_playing_cell(cells[i].lane, cells[i].row))
      ids[i] = data::block_at(g_.LanesArray, cells[i]);
  return ids;
}

// Comparing ids catches a cell that was emptied or given another block since the landing. The
// bounds test covers the time before a first shot, when the undo cell is still lane 0, row 0.
bool Turn::undo_cell_holds_shot() const {
  return data::is_playing_cell(undoLane, undoRow) && data::Catalogue::is_block(undoBlock) &&
         data::block_at(g_.LanesArray, undoLane, undoRow) == undoBlock;
}

void Turn::add(std::int64_t points) {
  g_.score = data::capped_add(g_.score, points);
  if (g_.score >= g_.bestScore) g_.bestScore = g_.score;
}

void Turn::draw_next() {
  // The set has six ids, so the pick must lie in 0 to 5.
  nextNumber = g_.numbers[static_cast<std::size_t>(random_->pick(6))];
}

void Turn::set_next(int id) {
  if (id == 0) return;
  nextNumber = id;
}

// Takes the first empty row counted from row 1, or tries a hit when the lane is full. `nextNumber`
// is left as it is, so drawing the following block is up to the caller.
Shot Turn::shoot(int lane) {
  selectedLane = lane;
  int target = 0;
  for (int row = 1; row <= 7 && target == 0; ++row)
    if (data::block_at(g_.LanesArray, lane, row) == 0) target = row;

  const int shot = nextNumber;
  if (target != 0) {
    selectedRow = target;
    // The block enters the grid at once, even while it is still sliding; `land` later only records
    // it and makes its cell a focus.
    data::block_at(g_.LanesArray, lane, target) = shot;
    if (target < 7) {
      phase_ = Phase::Sliding;
      return {Shot::Kind::Slides, {lane, target}, shot};
    }
    land();
    return {Shot::Kind::Drops, {lane, 7}, shot};
  }
  int& bottom = data::block_at(g_.LanesArray, lane, 7);
  // A full lane whose bottom block is the last one ("512Z") takes no hit:
  // there is no block above it.
  if (bottom != shot || !data::Catalogue::can_raise(shot, 1))
    return {Shot::Kind::Refused, {}, shot};
  // A hit puts no new block on the board, so there is none to take back and `land` is passed over.
  // A 5 shot at a bottom 5 makes 6, and the points are the face value of 6 times the multiplier.
  // It adds nothing to `comboCounter` or `merges_`.
  bottom += 1;
  undoPossible = 0;
  addScore = catalogue().face_value(bottom) * g_.myScoreMultiplier;
  g_.FocusLaneRow.push_back({lane, 7});
  add(addScore);
  addScore = 0;
  phase_ = Phase::Checking;
  return {Shot::Kind::Hits, {lane, 7}, shot};
}

// Relies on the lane and row that `shoot` selected. The block's id is kept with its cell, so that
// `finish_cycle` can tell whether the shot still lies there.
void Turn::land() {
  undoPossible = 1;
  undoLane = selectedLane;
  undoRow = selectedRow;
  undoBlock = data::block_at(g_.LanesArray, selectedLane, selectedRow);
  g_.FocusLaneRow.push_back({selectedLane, selectedRow});
  phase_ = Phase::Checking;
}

Pass Turn::checkAdjacents() {
  Pass pass;
  found_adjacent_ = 0;
  const std::vector<data::Cell> entries = g_.FocusLaneRow;
  // The newest entries come first: after a shift that added rows 2 to 6, row 6 is tried before row
  // 2. The grid changes along the way, so a later entry sees the earlier merges and finds nothing
  // if its cell was emptied.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    PassEntry& e = pass.entries.emplace_back();
    e.focus = *it;
    e.before = ids_around(e.focus);
    e.merge = find_merge(g_.LanesArray, e.focus);
    if (e.merge) {
      const Merge& m = *e.merge;
      undoPossible = 0;
      g_.tempFocusLaneRow.push_back(m.next);
      ++g_.comboCounter;
      e.step = ++merges_;
      int& keeper = data::block_at(g_.LanesArray, m.keeper);
      keeper += m.k;
      // The flag stays up until `enter_new_max` or `restart` lowers it, so a new highest block is
      // still known at the turn end, several passes later.
      if (keeper > g_.maxOcta) {
        g_.maxOcta = keeper;
        g_.maxOctaMinusOne = keeper - 1;
        g_.maxOctaMinusTwo = keeper - 2;
        g_.maxOctaPlusOne = keeper + 1;
        g_.newMaxOcta = 1;
      }
      // The raised id is what scores. A new tier's multiplier does not count yet, since
      // `enter_new_max` sets it later.
      addScore = catalogue().face_value(keeper) * g_.myScoreMultiplier;
      for (data::Cell emptied : m.emptied) data::block_at(g_.LanesArray, emptied) = 0;
      found_adjacent_ = 1;
    }
    e.after = ids_around(e.focus);
    add(addScore);
    addScore = 0;
  }
  // The next pass starts from the merges' `next` cells, and the compaction in between adds the
  // shifted ones behind them.
  g_.FocusLaneRow = g_.tempFocusLaneRow;
  g_.tempFocusLaneRow.clear();
  pass.merged = found_adjacent_ == 1;
  if (pass.merged) {
    phase_ = Phase::Compacting;
  } else {
    g_.FocusLaneRow.clear();
    phase_ = Phase::TurnEnd;
  }
  return pass;
}

// Goes back to checking even if nothing moved; the pass that follows then ends the turn.
void Turn::fill_blanks() {
  compact(g_.LanesArray, g_.FocusLaneRow);
  phase_ = Phase::Checking;
}

TurnEnd Turn::finish_cycle() {
  TurnEnd end;
  end.merges = std::exchange(merges_, 0);
  // Read before the flag is set again below. A merge in this cycle has lowered the flag, and the
  // cell must still hold the shot as well.
  end.undo_allowed = undoPossible == 1 && undo_cell_holds_shot();
  undoPossible = 1;
  // The board is judged against `nextNumber` as it stands, so the block for the coming shot must
  // already be drawn.
  g_.gameover = board_blocked(g_.LanesArray, nextNumber) ? 1 : 0;
  end.blocked = g_.gameover == 1;
  // Game over goes before a new highest block, and that before praise. A highest block of 9 is not
  // reported, but its flag stays up. With neither of the first two, a combo of 3 is dropped here
  // while one of 4 is kept for `take_combo`.
  end.new_max = !end.blocked && g_.newMaxOcta == 1 && g_.maxOcta >= 10;
  if (!end.blocked && !end.new_max) {
    end.praise = g_.comboCounter >= 4;
    if (!end.praise) g_.comboCounter = 0;
  }
  phase_ = Phase::Idle;
  return end;
}

void Turn::smash(data::Cell c) {
  data::block_at(g_.LanesArray, c) = 0;
  phase_ = Phase::Compacting;
}

void Turn::exchange(data::Cell a, data::Cell b) {
  std::swap(data::block_at(g_.LanesArray, a), data::block_at(g_.LanesArray, b));
}

// Passes run from the back of the list, so `b` is checked before `a`.
void Turn::check_swapped(data::Cell a, data::Cell b) {
  g_.FocusLaneRow.push_back(a);
  g_.FocusLaneRow.push_back(b);
  phase_ = Phase::Checking;
}

// Makes no check of its own: on an empty cell the next block would become 0. The block drawn since
// the shot is overwritten.
void Turn::undo() {
  int& id = data::block_at(g_.LanesArray, undoLane, undoRow);
  nextNumber = id;
  id = 0;
}

void Turn::continue_game() {
  g_.gameover = 0;
  for (data::Cell c : kContinueCells) data::block_at(g_.LanesArray, c) = 0;
  phase_ = Phase::Compacting;
}

void Turn::removeMinBlocks() {
  const int removal = catalogue().removal_id(g_.maxOcta);
  for (int lane = 1; lane <= 5; ++lane)
    for (int row = 1; row <= 7; ++row)
      if (data::block_at(g_.LanesArray, lane, row) == removal)
        data::block_at(g_.LanesArray, lane, row) = 0;
  phase_ = Phase::Compacting;
}

bool Turn::enter_new_max() {
  // Lowered even if the tier stays the same, so one highest block is announced only once.
  g_.newMaxOcta = 0;
  const std::string& letter = catalogue().tier_letter(g_.maxOcta);
  if (letter == g_.myLevel) return false;
  g_.myLevel = letter;
  g_.myScoreMultiplier = catalogue().tier_multiplier(g_.maxOcta);
  return true;
}

void Turn::unlock_next_blocks() {
  g_.numbers = catalogue().spawn_set(g_.maxOcta);
  g_.comboCounter = 0;
}

int Turn::take_combo() {
  const int n = g_.comboCounter;
  g_.comboCounter = 0;
  return n;
}

// Leaves `bestScore` and `nextNumber` alone, so the caller still has to provide the first block.
void Turn::restart() {
  g_.score = 0;
  g_.myScoreMultiplier = 1;
  g_.myLevel = "A";
  g_.newMaxOcta = 0;
  g_.maxOcta = 0;
  for (int lane = 1; lane <= 5; ++lane)
    for (int row = 1; row <= 7; ++row) data::block_at(g_.LanesArray, lane, row) = 0;
  g_.numbers = {2, 3, 4, 5, 6, 7};
  // Nothing of the old game's turn may reach the new one.
  g_.gameover = 0;
  g_.comboCounter = 0;
  g_.FocusLaneRow.clear();
  g_.tempFocusLaneRow.clear();
  undoPossible = 0;
  addScore = 0;
  merges_ = 0;
  phase_ = Phase::Idle;
}

// The loop ends because each pass that merges empties at least one of at most 35 cells, and a pass
// without a merge leads to the turn end.
TurnEnd resolve(Turn& turn) {
  for (;;) {
    switch (turn.phase()) {
      case Phase::Sliding:
        turn.land();
        break;
      case Phase::Checking:
        turn.checkAdjacents();
        break;
      case Phase::Compacting:
        turn.fill_blanks();
        break;
      case Phase::Idle:
      case Phase::TurnEnd:
        return turn.finish_cycle();
    }
  }
}

}  // namespace rules
