#include "rules/replay.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "data/count_ceiling.h"
#include "data/globals.h"
#include "rules/draws.h"
#include "rules/turn.h"

namespace rules {

namespace {

using Kind = Event::Kind;

bool holds_block(const data::Globals& g, int lane, int row) {
  return data::is_playing_cell(lane, row) && data::block_at(g.LanesArray, lane, row) != 0;
}

class Replayer {
 public:
  Replayer(const GameLog& log, const ReplayLimits& limits)
      : limits_(limits), draws_(log.seed), turn_(g_, draws_) {}

  // The reason the event is illegal here, or none.
  std::optional<std::string> play(const Event& e) {
    if (e.kind != Kind::Draw && e.kind != Kind::Next) settle();
    switch (e.kind) {
      case Kind::Draw:
        turn_.draw_next();
        return std::nullopt;
      case Kind::Next:
        if ((e.a != 2 && e.a != 3) || out_.turns >= limits_.tutorial_shots)
          return "a fixed next block outside the tutorial";
        turn_.set_next(e.a);
        return std::nullopt;
      case Kind::Shoot:
        return shoot(e.a);
      case Kind::Smash:
        return smash(e.a, e.b);
      case Kind::Swap:
        return swap(e);
      case Kind::Undo:
        return undo();
      case Kind::Continue:
        if (g_.gameover != 1) return "a continue while the game is not over";
        if (++continues_ > limits_.continues_per_game) return "too many continues";
        turn_.continue_game();
        start_turn();
        return std::nullopt;
      case Kind::Unlock:
        if (!unlock_due_) return "new blocks without a new highest block";
        unlock_due_ = false;
        turn_.unlock_next_blocks();
        return std::nullopt;
      case Kind::Remove:
        if (!removal_due_) return "a removal without a new highest block";
        removal_due_ = false;
        turn_.removeMinBlocks();
        start_turn();
        return std::nullopt;
      case Kind::Earn:
        return earn(e);
      case Kind::Combo:
        if (e.amount < 1 || out_.combos + e.amount > merges_)
          return "combo diamonds beyond the merges played";
        out_.combos += e.amount;
        return std::nullopt;
      case Kind::Balance:
        if (balance_given_ || e.amount > limits_.start_balance) return "a starting balance refused";
        balance_given_ = true;
        start_balance_ = e.amount;
        return std::nullopt;
    }
    return "an unknown event";
  }

  Replay finish() {
    settle();
    out_.score = g_.score;
    out_.max_block = g_.maxOcta;
    out_.board = g_.LanesArray;
    out_.numbers = g_.numbers;
    return out_;
  }

  Replay& out() { return out_; }

 private:
  std::int64_t balance() const { return start_balance_ + out_.earned + out_.combos - out_.spent; }

  std::optional<std::string> pay(std::int64_t price) {
    if (balance() < price) return "a tool paid with diamonds the game cannot have had";
    out_.spent += price;
    return std::nullopt;
  }

  std::optional<std::string> shoot(int lane) {
    if (g_.gameover == 1) return "a shot after game over";
    if (lane < 1 || lane > 5) return "a shot outside the lanes";
    if (turn_.next() == 0) return "a shot before any next block";
    const Shot s = turn_.shoot(lane);
    if (s.kind == Shot::Kind::Refused) return "a shot into a lane that cannot take it";
    if (s.kind == Shot::Kind::Slides) turn_.land();
    start_turn();
    return std::nullopt;
  }

  std::optional<std::string> smash(int lane, int row) {
    if (g_.gameover == 1) return "a tool after game over";
    if (!holds_block(g_, lane, row)) return "the hammer on an empty cell";
    if (auto refused = pay(data::Globals::costHammer + g_.myScoreMultiplier)) return refused;
    turn_.smash({lane, row});
    start_turn();
    return std::nullopt;
  }

  std::optional<std::string> swap(const Event& e) {
    if (g_.gameover == 1) return "a tool after game over";
    if (!holds_block(g_, e.a, e.b) || !holds_block(g_, e.c, e.d) || (e.a == e.c && e.b == e.d))
      return "a swap of cells that are not two blocks";
    if (auto refused = pay(data::Globals::costSwap + g_.myScoreMultiplier)) return refused;
    turn_.exchange({e.a, e.b}, {e.c, e.d});
    turn_.check_swapped({e.a, e.b}, {e.c, e.d});
    start_turn();
    return std::nullopt;
  }

  std::optional<std::string> undo() {
    if (!undo_ready_ || !turn_.undo_cell_holds_shot() || g_.gameover == 1)
      return "an undo the last turn end did not allow";
    if (auto refused = pay(data::Globals::costUndo)) return refused;
    undo_ready_ = false;
    turn_.undo();
    return std::nullopt;
  }

  std::optional<std::string> earn(const Event& e) {
    if (e.source == "popup") {
      const std::int64_t once = data::Globals::rewardForNewOcta + g_.myScoreMultiplier;
      if (!popup_due_ || (e.amount != once && e.amount != 3 * once))
        return "a popup reward without its popup";
      popup_due_ = false;
      out_.earned += e.amount;
      return std::nullopt;
    }
    const bool fixed_amount =
        (e.source == "video" && e.amount == data::Globals::rewardForWatchingAd) ||
        (e.source == "adbreak" && e.amount == data::Globals::rewardForAdBreak) ||
        e.source == "gift";
    if (!fixed_amount) return "a reward of the wrong amount";
    unverified_ += e.amount;
    if (unverified_ > limits_.earned_per_game)
      return "more diamonds from outside the rules than a game allows";
    out_.earned += e.amount;
    return std::nullopt;
  }

  void start_turn() {
    undo_ready_ = false;
    under_way_ = true;
  }

  // Plays a turn under way to its end, with the flows the end opens.
  void settle() {
    if (!under_way_) return;
    under_way_ = false;
    const TurnEnd end = resolve(turn_);
    ++out_.turns;
    merges_ += end.merges;
    out_.reached = std::max(out_.reached, g_.score);
    undo_ready_ = end.undo_allowed && !end.blocked;
    if (end.praise) turn_.take_combo();
    if (end.new_max) {
      turn_.enter_new_max();
      unlock_due_ = true;
      popup_due_ = true;
      removal_due_ = data::Dict_numbers().removal_id(g_.maxOcta) != 0;
    }
  }

  ReplayLimits limits_;
  data::Globals g_;
  Draws draws_;
  Turn turn_;
  Replay out_;
  bool under_way_ = false;
  bool undo_ready_ = false;
  bool unlock_due_ = false;
  bool popup_due_ = false;
  bool removal_due_ = false;
  bool balance_given_ = false;
  std::int64_t start_balance_ = 0;
  std::int64_t unverified_ = 0;
  std::int64_t merges_ = 0;
  int continues_ = 0;
};

}  // namespace

ReplayLimits ReplayLimits::trusting() {
  ReplayLimits limits;
  limits.start_balance = data::kCountCeiling;
  limits.earned_per_game = data::kCountCeiling;
  limits.continues_per_game = std::numeric_limits<int>::max();
  return limits;
}

Replay replay(const GameLog& log, const ReplayLimits& limits) {
  Replayer r(log, limits);
  for (std::size_t i = 0; i < log.events.size(); ++i) {
    if (std::optional<std::string> refused = r.play(log.events[i])) {
      Replay out = r.out();
      std::string line = event_line(log.events[i]);
      line.pop_back();
      out.error = "event " + std::to_string(i + 1) + " " + line + ": " + *refused;
      return out;
    }
  }
  Replay out = r.finish();
  out.legal = true;
  return out;
}

}  // namespace rules
