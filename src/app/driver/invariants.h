#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/globals.h"
#include "platform/storage.h"

namespace app {

class HomeView;

// What must hold in the game whatever the player does. Each check records
// what it found broken, with the virtual time, instead of stopping the run.
class Invariants {
 public:
  // Lanes off for longer than this, with no panel or video holding them, is a game stuck.
  static constexpr double kLivenessSeconds = 30;
  static constexpr std::size_t kKeptFailures = 20;

  // Cells, border and totals; with the game screen's view (and whether its
  // lanes are enabled), the liveness of the lanes.
  void check_moment(const data::Globals& g, const HomeView* view, bool lanes_enabled,
                    bool video_showing, double now);
  // No lane has a gap at a turn end; one failure names the first gap.
  void check_turn_end(const data::Globals& g, double now);
  // The save file, when there is one, parses; `thorough`, it also loads without complaint.
  void check_save(platform::Storage& storage, double now, bool thorough);

  std::int64_t broken() const { return broken_; }
  // Adds to the newest failure kept, when it is the newest found.
  void annotate(const std::string& text);
  // The first failures found, oldest first.
  const std::vector<std::string>& failures() const { return failures_; }

 private:
  void fail(double now, const std::string& what);
  // A lasting fault counts once, when it appears, not on every frame it lasts.
  void lasting(int kind, bool broken, double now, const std::function<std::string()>& what);

  std::int64_t broken_ = 0;
  std::vector<std::string> failures_;
  unsigned lasting_ = 0;
  std::string last_save_;
  bool last_thorough_ = false;
  // When the lanes were last enabled or held by a panel or video; negative off the game screen.
  double lanes_fine_at_ = -1;
};

}  // namespace app
