#include "app/driver/play_watch.h"

#include <algorithm>

namespace app {

void PlayWatch::look(PressKind press) {
  const data::Globals& g = app_.globals();
  const double now = app_.scene().clock().now();
  if (press.new_game) ++tally.games;
  const bool home = view_.refresh();
  const bool video = ads_ != nullptr && ads_->video_showing();
  invariants.check_moment(g, home ? &view_ : nullptr, video, now);
  tally.highest = std::max(tally.highest, g.maxOcta);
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
    cycle_ = false;
    return;
  }
  on_home_ = true;

  const bool cycle = view_.home().cycle_running;
  if (cycle && !cycle_) undo_cycle_ = press.undo;
  if (!cycle && cycle_ && !undo_cycle_) turn_end();
  cycle_ = cycle;
}

void PlayWatch::turn_end() {
  ++tally.turns;
  invariants.check_turn_end(app_.globals(), app_.scene().clock().now());
  check_save();
}

void PlayWatch::check_save() {
  if (storage_ != nullptr) invariants.check_save(*storage_, app_.scene().clock().now());
}

}  // namespace app
