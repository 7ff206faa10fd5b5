#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/globals.h"
#include "platform/random.h"
#include "rules/merge_rule.h"

namespace rules {

// Where a turn stands. The board view's waits move it from one step to the
// next.
enum class Phase {
  Idle,        // no turn under way: a shot or a tool may start one
  Sliding,     // a shot travels up its lane; `land` is next
  Checking,    // a merge pass is due (`checkAdjacents`)
  Compacting,  // the gaps close next (`fill_blanks`)
  TurnEnd,     // a pass found nothing; `finish_cycle` is next
};

// The cells a continue empties.
inline constexpr std::array<data::Cell, 12> kContinueCells{{{1, 1},
                                                            {1, 3},
                                                            {1, 5},
                                                            {2, 2},
                                                            {2, 4},
                                                            {3, 1},
                                                            {3, 5},
                                                            {4, 2},
                                                            {4, 3},
                                                            {4, 4},
                                                            {5, 1},
                                                            {5, 6}}};

// What a tap on a lane did.
struct Shot {
  enum class Kind {
    Refused,  // the lane is full and its bottom block differs (or is the last block)
    Slides,   // the block travels to `cell` and lands there later
    Drops,    // the block lands at once in row 7
    Hits,     // the block merges into the equal bottom block of a full lane
  };
  Kind kind = Kind::Refused;
  data::Cell cell;
  int block = 0;  // the block shot
};

// The five cells a merge entry looks at: the focus, above, below, right, left.
std::array<data::Cell, 5> around(data::Cell focus);

// One entry of a merge pass, in the order the pass takes them, with the
// blocks around it before and after, so a view can show the pass step by step.
struct PassEntry {
  data::Cell focus;
  std::array<int, 5> before{};
  std::optional<Merge> merge;
  std::array<int, 5> after{};
  // The merge's place in its own turn (0 without one): the count itself may
  // still hold the last turn's merges while their praise runs.
  int step = 0;
};

// A whole merge pass; `merged` when any entry merged.
struct Pass {
  std::vector<PassEntry> entries;
  bool merged = false;
};

// A turn end, as a view and the flows after it need it.
struct TurnEnd {
  bool undo_allowed = false;  // the undo may take back the shot
  bool blocked = false;       // game over
  bool new_max = false;       // a new highest block of 10 or more: the popup follows
  bool praise = false;        // a combo of four or more to praise and pay
  int merges = 0;             // merges since the last turn end
  bool new_tier = false;      // the new highest block opened a tier (set by the game)
};

// The rules of a turn, without a screen: the grid, the next block, the undo
// record, score and best score, the highest block, the combo count and the
// merge pass. It writes the record's board and counts; the save reads them.
class Turn {
 public:
  Turn(data::Globals& g, platform::Random& random) : g_(g), random_(&random) {}

  // Where the next blocks come from from now on.
  void use_draws(platform::Random& draws) { random_ = &draws; }

  Phase phase() const { return phase_; }
  int next() const { return nextNumber; }
  int selected_lane() const { return selectedLane; }
  int selected_row() const { return selectedRow; }
  bool undo_possible() const { return undoPossible == 1; }
  data::Cell undo_cell() const { return {undoLane, undoRow}; }
  // The undo may only take back a cell that still holds the block its shot put there.
  bool undo_cell_holds_shot() const;
  bool found_adjacent() const { return found_adjacent_ == 1; }
  std::int64_t add_score() const { return addScore; }

  // --- the next block ---
  void draw_next();
  // The tutorial's fixed block; 0 keeps the next block as it is.
  void set_next(int id);

  // --- a shot and its resolution ---
  Shot shoot(int lane);
  // The sliding block reaches its cell.
  void land();
  Pass checkAdjacents();
  // Closes every gap toward row 1.
  void fill_blanks();
  TurnEnd finish_cycle();

  // --- tools, the continue, the new blocks ---
  // The hammer empties a cell; the gaps close next.
  void smash(data::Cell c);
  void exchange(data::Cell a, data::Cell b);
  // The two swapped cells are checked for merges.
  void check_swapped(data::Cell a, data::Cell b);
  // Takes the shot back: its block becomes the next block again.
  void undo();
  // Empties the twelve cells a continue frees; the gaps close next.
  void continue_game();
  // The smallest block leaves the board; the gaps close next.
  void removeMinBlocks();
  // The popup of a new highest block takes note of it. True when the block
  // opens a new tier, whose letter and score multiplier then apply.
  bool enter_new_max();
  // The new highest block's set of next blocks, and the combo starts anew.
  void unlock_next_blocks();
  // The combo count, paid once and reset.
  int take_combo();
  // A new game on the same record.
  void restart();

 private:
  void add(std::int64_t points);
  std::array<int, 5> ids_around(data::Cell focus) const;

  data::Globals& g_;
  platform::Random* random_;
  Phase phase_ = Phase::Idle;
  int nextNumber = 0;
  int selectedLane = 0;
  int selectedRow = 0;
  int undoPossible = 0;
  int undoLane = 0;
  int undoRow = 0;
  // The block the last landing put into the undo cell.
  int undoBlock = 0;
  std::int64_t addScore = 0;
  int found_adjacent_ = 0;
  int merges_ = 0;
};

// Runs the steps of a turn under way to its turn end at once, without the
// view's waits or a game's dues (`Game::settle` has those). A turn at rest
// just ends.
TurnEnd resolve(Turn& turn);

}  // namespace rules
