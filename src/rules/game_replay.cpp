/*
 * Plays a logged game again on this Game and stops at the first step the rules refuse. `replay`
 * starts the game from the log's header and hands the events to `apply` one at a time; after an
 * accepted event it calls `settle`, so the next one is judged from there. A refusal travels back
 * as a text, and an empty Verdict means the step was taken.
 */
#include <algorithm>
#include <string>

#include "data/count_ceiling.h"
#include "rules/game.h"

namespace rules {

namespace {

using Kind = Event::Kind;

}  // namespace

// The replay: a log's choices given one by one to the model that made them.
Verdict Game::replay(const GameLog& log, const std::function<Verdict()>& rest) {
  g_.myDiamonds = std::clamp<std::int64_t>(log.balance, 0, data::kCountCeiling);
  new_game({log.seed, 0, log.ticket, {}, log.daily}, true);
  replaying_ = true;
  Verdict refused;
  // The test reads the log's own balance and not the clamped count: -5 is refused here although
  // the diamonds were set to 0.
  if (daily() && log.balance != 0)
    refused =
        "the game's start: a daily run begins with no diamonds, not " + std::to_string(log.balance);
  // Asked once before the first event, so a log without events is checked too.
  if (rest && !refused) {
    if (Verdict why = rest()) refused = "the game's start: " + *why;
  }
  for (std::size_t i = 0; i < log.events.size() && !refused; ++i) {
    Verdict why = apply(log.events[i]);
    // `rest` is asked only after `settle`, so its totals include what settling brought; a refused
    // event skips both and keeps its own reason.
    if (!why) {
      settle();
      if (rest) why = rest();
    }
    if (why) {
      std::string line = event_line(log.events[i]);
      line.pop_back();
      refused = "event " + std::to_string(i + 1) + " " + line + ": " + *why;
    }
  }
  // A refusal ends the loop and does not return from it, so the flag is cleared then as well.
  replaying_ = false;
  return refused;
}

// Carries out one event, or tells why not. Dues come first, so the checks see the state they leave
// behind. Except for a shot, where `begin` runs before the question, each case asks before it
// acts.
Verdict Game::apply(const Event& e) {
  settle_dues();
  switch (e.kind) {
    case Kind::Tutorial:
      if (!may_start_tutorial()) return "a tutorial in a game under way";
      start_tutorial();
      return std::nullopt;
    case Kind::Shoot: {
      begin();
      if (Verdict why = may_shoot(e.a)) return why;
      // The shot's own result is tested as well, because a full lane with an unequal bottom block
      // is found out only in the grid.
      if (shoot(e.a).kind == Shot::Kind::Refused) return "a shot into a lane that cannot take it";
      return std::nullopt;
    }
    case Kind::Smash:
      if (Verdict why = may_smash({e.a, e.b})) return why;
      smash({e.a, e.b});
      return std::nullopt;
    case Kind::Swap:
      if (Verdict why = may_swap({e.a, e.b}, {e.c, e.d})) return why;
      swap({e.a, e.b}, {e.c, e.d});
      return std::nullopt;
    case Kind::Undo:
      if (Verdict why = may_undo()) return why;
      undo();
      return std::nullopt;
    case Kind::Continue:
      if (Verdict why = may_continue()) return why;
      continue_game();
      return std::nullopt;
    case Kind::Remove:
      if (Verdict why = may_remove()) return why;
      removeMinBlocks();
      return std::nullopt;
    case Kind::Popup:
      if (e.a == 0) {
        if (Verdict why = may_take_popup()) return why;
        take_popup();
      } else {
        if (Verdict why = may_choose_popup()) return why;
        ask_popup_video();
      }
      return std::nullopt;
    case Kind::PlayAd:
      if (Verdict why = may_play_ad()) return why;
      play_ad();
      return std::nullopt;
    case Kind::AdBreak:
      if (Verdict why = may_advert_break()) return why;
      advert_break();
      return std::nullopt;
    case Kind::Video: {
      const auto flow = static_cast<VideoFor>(e.a);
      if (!waits_for_video(flow)) return "a video for a flow that waits for none";
      video_ended(flow, static_cast<VideoOutcome>(e.b));
      return std::nullopt;
    }
    case Kind::Gift:
      if (Verdict why = may_claim_gift(e.a)) return why;
      claim_gift(e.a);
      return std::nullopt;
  }
  return "an unknown event";
}

}  // namespace rules
