/*
 * Runs one game around its turn object: it decides which actions are allowed, supplies the next
 * block, keeps the balance and logs the actions. A shot goes through phases that the caller steps
 * with land, checkAdjacents, fill_blanks and finish_cycle, or that settle runs to the end at once.
 * What a finished turn still owes waits as dues, which shoot, continue_game and removeMinBlocks
 * settle before they act. A Verdict holds the reason for a refusal and is empty when the action is
 * allowed, so a true one means no.
 */
#include "rules/game.h"

#include <algorithm>
#include <utility>

#include "data/count_ceiling.h"
#include "rules/merge_rule.h"

namespace rules {

namespace {

using Kind = Event::Kind;

constexpr const char* kDailyEnds = "a daily run ends at game over";

const data::Catalogue& catalogue() {
  return data::Dict_numbers();
}

// The tutorial's lanes and blocks by the turn ends it has had.
constexpr std::array<int, 4> kTutorialLanes{2, 2, 4, 3};
// Entry i is loaded during turn i for the turn after it, so with the first block the four shots
// use 2, 2, 3 and 3. The closing 0 leaves no next block, and may_shoot refuses until there is one.
constexpr std::array<int, 4> kTutorialBlocks{2, 3, 3, 0};
constexpr int kTutorialFirstBlock = 2;

}  // namespace

// The address of `blocks` is kept for later games, so it must outlive this object.
Game::Game(data::Globals& g, platform::Random& blocks)
    : g_(g), scripted_(&blocks), turn_(g, blocks), rest_(g) {}

void Game::reset_flows() {
  begun_ = false;
  played_ = false;
  tutorial_turns_ = -1;
  popup_ = PopupStep::None;
  removal_due_ = false;
  dues_ = {};
  undo_ready_ = false;
  play_ad_waits_ = false;
  break_waits_ = false;
  adBreakCounter_ = 0;
  continues_ = 0;
  turns_ = 0;
  reached_ = g_.score;
  earned_ = 0;
  gifts_ = 0;
  spent_this_turn_ = 0;
}

// The order matters: reset_flows reads the score the restart leaves, and the header records the
// balance after a daily run has set it to 0. The draws are reseeded from the log's seed, so the
// same seed deals the same blocks.
void Game::new_game(GameLog header, bool own_draws) {
  turn_.restart();
  reset_flows();
  if (!header.daily.empty()) g_.myDiamonds = 0;
  header.balance = g_.myDiamonds;
  header.events.clear();
  log_ = std::move(header);
  logging_ = true;
  draws_ = Draws(log_.seed);
  turn_.use_draws(own_draws ? static_cast<platform::Random&>(draws_) : *scripted_);
}

// Leaves the board and score as they are, unlike new_game, and goes back to the blocks given at
// construction.
void Game::unlogged() {
  reset_flows();
  logging_ = false;
  log_ = {};
  turn_.use_draws(*scripted_);
}

// --- asking ---

Verdict Game::may_start_turn() const {
  if (over()) return "the game is over";
  if (phase() != Phase::Idle) return "a turn is under way";
  if (popup_ != PopupStep::None) return "the new-block popup waits for its answer";
  if (removal_due_) return "the smallest block is due to leave first";
  return std::nullopt;
}

Verdict Game::may_shoot(int lane) const {
  if (lane < 1 || lane > 5) return "a shot outside the lanes";
  if (Verdict why = may_start_turn()) return why;
  if (next() == 0) return "a shot before any next block";
  if (tutorial_lane() != 0 && lane != tutorial_lane()) return "the tutorial leaves another lane";
  return std::nullopt;
}

Verdict Game::may_continue() const {
  if (daily()) return kDailyEnds;
  if (!over()) return "a continue while the game is not over";
  if (phase() != Phase::Idle) return "a turn is under way";
  return std::nullopt;
}

Verdict Game::may_remove() const {
  if (!removal_due_) return "a removal without a new highest block";
  if (popup_ != PopupStep::None) return "the new-block popup waits for its answer";
  if (over() || phase() != Phase::Idle) return "a turn is under way";
  return std::nullopt;
}

bool Game::may_start_tutorial() const {
  // Its fixed blocks are not the day's draws.
  return !daily() && !played_ && !tutorial() && g_.score == 0 && data::no_blocks(g_.LanesArray);
}

// --- the first next block ---

void Game::draw() {
  turn_.draw_next();
  begun_ = true;
}

void Game::begin() {
  if (!begun_) draw();
}

void Game::start_tutorial() {
  if (!may_start_tutorial()) return;
  // Recording also sets played_, which keeps the tutorial from starting a second time.
  record({Kind::Tutorial});
  tutorial_turns_ = 0;
  turn_.set_next(kTutorialFirstBlock);
  begun_ = true;
}

int Game::tutorial_lane() const {
  if (!tutorial()) return 0;
  return kTutorialLanes[static_cast<std::size_t>(std::min(tutorial_turns_, 3))];
}

void Game::next_block() {
  if (tutorial())
    turn_.set_next(kTutorialBlocks[static_cast<std::size_t>(std::min(tutorial_turns_, 3))]);
  else
    draw();
}

// --- a turn ---

void Game::record(Event e) {
  played_ = true;
  if (!logging_) return;
  // Past what a log may hold the game plays on unlogged.
  if (log_.events.size() >= kMaxEvents) {
    // The events so far stay in the log, but nothing is added for the rest of this game.
    logging_ = false;
    return;
  }
  log_.events.push_back(e);
}

void Game::begin_turn() {
  // The state before the action, which at_rest hands out while the turn is under way. It must be
  // copied before the board changes.
  if (!replaying_) rest_ = g_;
  spent_this_turn_ = 0;
  undo_ready_ = false;
}

void Game::pay(std::int64_t price) {
  g_.myDiamonds = data::capped_add(g_.myDiamonds, -price);
  spent_this_turn_ += price;
}

// Returns what really reached the balance: if the cap leaves room for 5, a gain of 20 returns 5.
// Only gains from outside count as earned.
std::int64_t Game::gain(std::int64_t amount, bool from_outside) {
  const std::int64_t before = g_.myDiamonds;
  g_.myDiamonds = data::capped_add(before, amount);
  const std::int64_t landed = g_.myDiamonds - before;
  if (from_outside) earned_ = data::capped_add(earned_, landed);
  return landed;
}

Shot Game::shoot(int lane) {
  settle_dues();
  begin();
  if (may_shoot(lane)) return {Shot::Kind::Refused, {}, next()};
  // begin_turn clears the undo, so a shot that the turn itself refuses has to put it back.
  const bool undo_was_ready = undo_ready_;
  begin_turn();
  const Shot shot = turn_.shoot(lane);
  if (shot.kind == Shot::Kind::Refused) {
    undo_ready_ = undo_was_ready;
    return shot;
  }
  record({Kind::Shoot, lane});
  // A sliding shot gets its next block in land instead, so each shot loads just one.
  if (shot.kind != Shot::Kind::Slides) next_block();
  reached_ = std::max(reached_, g_.score);
  return shot;
}

void Game::land() {
  if (phase() != Phase::Sliding) return;
  turn_.land();
  next_block();
}

Pass Game::checkAdjacents() {
  if (phase() == Phase::Sliding) return {};
  Pass pass = turn_.checkAdjacents();
  reached_ = std::max(reached_, g_.score);
  return pass;
}

void Game::fill_blanks() {
  if (phase() != Phase::Sliding) turn_.fill_blanks();
}

TurnEnd Game::finish_cycle() {
  TurnEnd end = turn_.finish_cycle();
  ++turns_;
  reached_ = std::max(reached_, g_.score);
  // The turn's price is final now, so at_rest must no longer give it back.
  spent_this_turn_ = 0;
  undo_ready_ = end.undo_allowed && !end.blocked;
  dues_.after_turn = true;
  if (end.praise) dues_.combo = g_.comboCounter;
  if (end.new_max) {
    end.new_tier = turn_.enter_new_max();
    popup_ = PopupStep::Opening;
    removal_due_ = catalogue().removal_id(g_.maxOcta) != 0;
  }
  return end;
}

// --- the dues ---

void Game::after_turn() {
  // The flag is cleared on the first call, so a turn is counted once however often the dues are
  // settled. The fourth tutorial turn sets the count to -1, which ends the tutorial.
  if (!dues_.after_turn) return;
  dues_.after_turn = false;
  ++adBreakCounter_;
  if (tutorial() && ++tutorial_turns_ >= static_cast<int>(kTutorialLanes.size()))
    tutorial_turns_ = -1;
}

void Game::open_popup() {
  if (popup_ != PopupStep::Opening) return;
  // The next block is chosen again after the unlock, replacing the one loaded with the shot. The
  // step then moves on to Offered, so a repeated call does nothing.
  turn_.unlock_next_blocks();
  next_block();
  popup_ = PopupStep::Offered;
}

std::int64_t Game::pay_combo() {
  // Emptied before paying, so a second call pays nothing.
  const int n = std::exchange(dues_.combo, 0);
  if (n == 0) return 0;
  turn_.take_combo();
  return gain(n, false);
}

// The turn is counted first, because open_popup may load a block and the tutorial picks it by the
// turns counted.
void Game::settle_dues() {
  after_turn();
  open_popup();
  pay_combo();
}

// Each case calls the step that works on that phase, and the loop goes on until the turn is idle.
void Game::settle() {
  while (phase() != Phase::Idle) {
    switch (phase()) {
      case Phase::Sliding:
        land();
        break;
      case Phase::Checking:
        checkAdjacents();
        break;
      case Phase::Compacting:
        fill_blanks();
        break;
      case Phase::TurnEnd:
        finish_cycle();
        break;
      case Phase::Idle:
        break;
    }
  }
  settle_dues();
}

// --- the continue and the removal ---

void Game::continue_game() {
  settle_dues();
  if (may_continue()) return;
  begin_turn();
  ++continues_;
  record({Kind::Continue});
  turn_.continue_game();
}

void Game::removeMinBlocks() {
  settle_dues();
  if (may_remove()) return;
  begin_turn();
  removal_due_ = false;
  record({Kind::Remove});
  turn_.removeMinBlocks();
}

// --- a relaunch and the save ---

bool Game::recheck_game_over() {
  // Without a next block, or in the middle of a turn, the stored flag is kept as it is.
  if (phase() == Phase::Idle && next() != 0)
    g_.gameover = board_blocked(g_.LanesArray, next()) ? 1 : 0;
  return over();
}

// In mid-turn the board comes from the snapshot, so the price paid in that turn is given back
// while gains are kept. With 500 diamonds, a price of 100 and a gain of 30, the balance is 430 and
// the saved one 530. Sound, day and month do not belong to the turn and are taken as they are now.
data::Globals Game::at_rest() const {
  if (phase() == Phase::Idle || phase() == Phase::TurnEnd) return g_;
  data::Globals saved = rest_;
  saved.myDiamonds = data::capped_add(g_.myDiamonds, spent_this_turn_);
  saved.sound = g_.sound;
  saved.day = g_.day;
  saved.month = g_.month;
  return saved;
}

}  // namespace rules
