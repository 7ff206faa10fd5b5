#pragma once

#include <functional>
#include <string>
#include <vector>

namespace screen {

// The flows that keep the lane buttons off while they run.
enum class LaneHold {
  Turn,          // a shot's or a tool's resolution, up to its turn end
  Undo,          // the undo's shrink and regrowth
  ToolMode,      // the hammer or swap waiting for its cells
  AdBreak,       // the advert break, from its count to its video
  Video,         // a rewarded video on screen, up to its reward or close
  Presentation,  // the big-diamond presentation
  Popup,         // the new-block popup, created or shown
  Notice,        // the new-block and removed-block notices
  GameOver,      // the continue offer and the final panel
};

// Each flow takes its own hold and releases only its own; the lanes take
// taps exactly when no hold remains. Nobody saves and restores lane states,
// so a flow that ends under another can never leave them off for good.
class LaneHolds {
 public:
  // Told after every change, so the lane buttons follow at once.
  std::function<void()> on_change;

  void take(LaneHold hold);
  void release(LaneHold hold);
  bool held(LaneHold hold) const { return (bits_ & bit(hold)) != 0; }
  bool any() const { return bits_ != 0; }
  // The tutorial leaves one lane to the player; 0 gives back all five.
  void only_lane(int lane);
  // Whether a tap on the lane (1 to 5) shoots now.
  bool open(int lane) const { return !any() && (only_ == 0 || only_ == lane); }
  // The holds outstanding, by name.
  std::vector<std::string> names() const;

 private:
  static unsigned bit(LaneHold hold) { return 1u << static_cast<unsigned>(hold); }
  void changed();

  unsigned bits_ = 0;
  int only_ = 0;
};

}  // namespace screen
