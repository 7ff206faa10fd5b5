// Where diamonds go and come from: the tools they buy, and the popup's
// reward, the videos and the gift that pay them.

#include "data/count_ceiling.h"
#include "rules/game.h"

namespace rules {

namespace {

using Kind = Event::Kind;

// Shared by the popup's video and the play-ad button, so both refuse with the same words.
constexpr const char* kDailyNoVideos = "a daily run shows no videos";
// Both ends are allowed: 100 and 299 pass, 99 and 300 are refused.
constexpr int kGiftLeast = 100;
constexpr int kGiftMost = 299;

// The playing-cell test comes first, so block_at is never asked about a cell off the board.
bool holds_block(const data::Globals& g, data::Cell c) {
  return data::is_playing_cell(c.lane, c.row) && data::block_at(g.LanesArray, c) != 0;
}

}  // namespace

// --- asking ---

std::int64_t Game::price(Tool tool) const {
  // The hammer and the swap grow dearer with the score multiplier; the undo costs the same all
  // game.
  switch (tool) {
    case Tool::Hammer:
      return data::Globals::costHammer + g_.myScoreMultiplier;
    case Tool::Swap:
      return data::Globals::costSwap + g_.myScoreMultiplier;
    case Tool::Undo:
      return data::Globals::costUndo;
  }
  return 0;
}

std::int64_t Game::popup_reward() const {
  return data::Globals::rewardForNewOcta + g_.myScoreMultiplier;
}
Verdict Game::may_use(Tool tool) const {
  // A Verdict that holds text is a refusal, so this branch is taken when the turn may not start.
  if (Verdict why = may_start_turn()) return why;
  if (!affords(tool)) return "not enough diamonds";
  return std::nullopt;
}

Verdict Game::may_smash(data::Cell c) const {
  if (Verdict why = may_use(Tool::Hammer)) return why;
  if (!holds_block(g_, c)) return "the hammer on an empty cell";
  return std::nullopt;
}

Verdict Game::may_swap(data::Cell a, data::Cell b) const {
  if (Verdict why = may_use(Tool::Swap)) return why;
  // Naming one cell twice is refused too, or the player would pay for a swap that changes nothing.
  if (!holds_block(g_, a) || !holds_block(g_, b) || a == b)
    return "a swap of cells that are not two blocks";
  return std::nullopt;
}

Verdict Game::may_undo() const {
  if (Verdict why = may_start_turn()) return why;
  // undo() clears undo_ready_, so the same shot cannot be taken back twice. This is asked before
  // the price, so a missing shot is reported even when diamonds are short.
  if (!undo_ready_ || !turn_.undo_cell_holds_shot()) return "no shot to take back";
  if (!affords(Tool::Undo)) return "not enough diamonds";
  return std::nullopt;
}
Verdict Game::may_choose_popup() const {
  if (daily()) return kDailyNoVideos;
  if (popup_ != PopupStep::Offered) return "no new-block popup waits for an answer";
  return std::nullopt;
}

Verdict Game::may_take_popup() const {
  // Watching counts as well, so the plain reward can still be taken while the video is awaited. A
  // daily run may take it too, since no video is involved.
  if (popup_ != PopupStep::Offered && popup_ != PopupStep::Watching)
    return "no new-block popup waits for an answer";
  return std::nullopt;
}

Verdict Game::may_play_ad() const {
  if (daily()) return kDailyNoVideos;
  if (play_ad_waits_) return "the play-ad video is already on screen";
  return std::nullopt;
}

Verdict Game::may_advert_break() const {
  if (daily()) return "a daily run has no advert breaks";
  if (break_waits_) return "an advert break is already under way";
  if (adBreakCounter_ < data::Globals::adBreakCounterLimit) return "no advert break is due";
  return std::nullopt;
}

Verdict Game::may_claim_gift(int bonus) const {
  if (daily()) return "a daily run takes no gifts";
  if (bonus < kGiftLeast || bonus > kGiftMost) return "a gift the digits cannot show";
  return std::nullopt;
}

// --- the tools ---

void Game::smash(data::Cell c) {
  // Dues come first because a combo still unpaid adds to the balance that may_smash compares with
  // the price.
  settle_dues();
  if (may_smash(c)) return;
  // The turn begins before the price is taken, because at_rest() relies on the record as it stood
  // when the turn began.
  begin_turn();
  pay(price(Tool::Hammer));
  record({Kind::Smash, c.lane, c.row});
  turn_.smash(c);
}

void Game::swap(data::Cell a, data::Cell b) {
  settle_dues();
  if (may_swap(a, b)) return;
  begin_turn();
  pay(price(Tool::Swap));
  record({Kind::Swap, a.lane, a.row, b.lane, b.row});
  turn_.exchange(a, b);
  turn_.check_swapped(a, b);
}

void Game::undo() {
  settle_dues();
  if (may_undo()) return;
  undo_ready_ = false;
  // An undo begins no turn, so its price comes straight off the balance instead of through pay().
  // may_undo has just checked that the balance covers it.
  g_.myDiamonds = data::capped_add(g_.myDiamonds, -price(Tool::Undo));
  record({Kind::Undo});
  turn_.undo();
}
// --- the popup, videos and the gift ---

std::int64_t Game::take_popup() {
  settle_dues();
  if (may_take_popup()) return 0;
  record({Kind::Popup, 0});
  // Closing the popup ends any wait for its video: if that video ends later, waits_for_video
  // answers no and nothing is paid a second time.
  popup_ = PopupStep::None;
  return gain(popup_reward(), false);
}

void Game::ask_popup_video() {
  settle_dues();
  if (may_choose_popup()) return;
  record({Kind::Popup, 1});
  popup_ = PopupStep::Watching;
}

void Game::play_ad() {
  if (may_play_ad()) return;
  record({Kind::PlayAd});
  play_ad_waits_ = true;
}

void Game::advert_break() {
  // The last turn end may still owe its step of the advert-break count, which the check below
  // reads.
  after_turn();
  if (may_advert_break()) return;
  record({Kind::AdBreak});
  // The count restarts when the break begins, so it does not matter how the video ends.
  adBreakCounter_ = 0;
  break_waits_ = true;
}

bool Game::waits_for_video(VideoFor flow) const {
  switch (flow) {
    case VideoFor::PlayAd:
      return play_ad_waits_;
    case VideoFor::AdBreak:
      return break_waits_;
    case VideoFor::Popup:
      return popup_ == PopupStep::Watching;
  }
  return false;
}

std::int64_t Game::video_ended(VideoFor flow, VideoOutcome outcome) {
  // Each flow's wait is cleared below, so a second report for the same video is neither logged nor
  // paid.
  if (!waits_for_video(flow)) return 0;
  record({Kind::Video, static_cast<int>(flow), static_cast<int>(outcome)});
  const bool rewarded = outcome == VideoOutcome::Rewarded;
  switch (flow) {
    case VideoFor::PlayAd:
      play_ad_waits_ = false;
      return rewarded ? gain(data::Globals::rewardForWatchingAd, true) : 0;
    case VideoFor::AdBreak:
      break_waits_ = false;
      return rewarded ? gain(data::Globals::rewardForAdBreak, true) : 0;
    case VideoFor::Popup:
      // With the popup gone, take_popup refuses as well, so closing the video early gives up the
      // plain reward and not just the tripling.
      popup_ = PopupStep::None;
      // A popup that found no video to show pays the triple all the same.
      return outcome == VideoOutcome::Closed ? 0 : gain(3 * popup_reward(), true);
  }
  return 0;
}

std::int64_t Game::claim_gift(int bonus) {
  if (may_claim_gift(bonus)) return 0;
  record({Kind::Gift, bonus});
  ++gifts_;
  return gain(bonus, true);
}

}  // namespace rules
