/*
 * Compares successive looks at the running game to build a tally and detect turn ends, and runs
 * the invariant checks along the way. look() spots changes against the values saved from the
 * previous look, so it must be called often enough to see each cycle start and stop. Recent events
 * are kept in a short queue and attached to a new failure.
 */
#include "app/driver/play_watch.h"

#include <algorithm>
#include <cstdio>

namespace app {

namespace {

constexpr std::size_t kRecent = 64;
constexpr std::int64_t kThoroughEvery = 8;

}  // namespace

void PlayWatch::note(const std::string& what) {
  char when[32];
  std::snprintf(when, sizeof when, "%.3f ", app_.scene().clock().now());
  recent_.push_back(when + what);
  if (recent_.size() > kRecent) recent_.pop_front();
}

void PlayWatch::explain(std::int64_t before) {
  // An unchanged count means the check found nothing new, so the story is not built.
  if (invariants.broken() == before) return;
  std::string story = "; after:";
  for (const auto& e : recent_) story += " [" + e + "]";
  invariants.annotate(story);
}

void PlayWatch::look(PressKind press) {
  const data::Globals& g = app_.globals();
  const double now = app_.scene().clock().now();
  if (press.new_game) ++tally.games;
  const bool home = view_.refresh();
  const bool lanes = home && view_.lanes_enabled();
  const bool video = ads_ != nullptr && ads_->video_showing();
  const std::int64_t before = invariants.broken();
  invariants.check_moment(g, home ? &view_ : nullptr, lanes, video, now);
  explain(before);
  tally.highest = std::max(tally.highest, g.maxOcta);
  // Only rises count: 0 to 3 adds 3 merges, and a drop back to 0 just resets the baseline.
  if (g.comboCounter > combo_) tally.merges += g.comboCounter - combo_;
  combo_ = g.comboCounter;

  // A new screen loads the save: its balance is the file's, not a gain or a loss.
  if (home && on_home_) {
    if (g.myDiamonds > diamonds_) tally.diamonds_earned += g.myDiamonds - diamonds_;
    if (g.myDiamonds < diamonds_) tally.diamonds_spent += diamonds_ - g.myDiamonds;
  }
  diamonds_ = g.myDiamonds;
  if (!home) {
    on_home_ = false;
    // Leaving the screen during a cycle drops it without counting a turn.
    cycle_ = false;
    return;
  }
  on_home_ = true;

  const bool cycle = view_.home().cycle_running();
  if (cycle && !cycle_) {
    // The press is known only at the start, so the kind is remembered until the cycle stops.
    undo_cycle_ = press.undo;
    note(undo_cycle_ ? "undo starts" : "cycle starts");
  }
  if (!cycle && cycle_) {
    if (undo_cycle_)
      note("undo ends");
    else
      turn_end();
  }
  cycle_ = cycle;
  if (lanes != lanes_) note(lanes ? "lanes on" : "lanes off");
  lanes_ = lanes;
}

void PlayWatch::turn_end() {
  // Counting first makes turns 8, 16 and so on the thorough ones.
  ++tally.turns;
  note("turn end");
  const std::int64_t before = invariants.broken();
  invariants.check_turn_end(app_.globals(), app_.scene().clock().now());
  explain(before);
  // Every save parses, checked on each look at it; loading one in full costs
  // more, so that is done for one turn end in kThoroughEvery.
  check_save(tally.turns % kThoroughEvery == 0);
}

void PlayWatch::check_save(bool thorough) {
  if (storage_ == nullptr) return;
  const std::int64_t before = invariants.broken();
  invariants.check_save(*storage_, app_.scene().clock().now(), thorough);
  explain(before);
}

}  // namespace app
