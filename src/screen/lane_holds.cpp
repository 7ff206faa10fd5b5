/*
 * Keeps the holds as bits of one word, beside the single-lane limit, and reports real changes
 * through `on_change`.
 */
#include "screen/lane_holds.h"

#include <array>

namespace screen {

namespace {

// Must follow the order of LaneHold, since names() matches index i to bit i.
constexpr std::array<const char*, 9> kNames = {
    "Turn", "Undo", "ToolMode", "AdBreak", "Video", "Presentation", "Popup", "Notice", "GameOver"};

}  // namespace

void LaneHolds::take(LaneHold hold) {
  // Holds are not counted: one release undoes repeated takes.
  if (held(hold)) return;
  bits_ |= bit(hold);
  changed();
}

void LaneHolds::release(LaneHold hold) {
  if (!held(hold)) return;
  bits_ &= ~bit(hold);
  changed();
}

void LaneHolds::only_lane(int lane) {
  if (only_ == lane) return;
  only_ = lane;
  changed();
}

std::vector<std::string> LaneHolds::names() const {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if ((bits_ & (1u << i)) != 0) out.emplace_back(kNames[i]);
  return out;
}

void LaneHolds::changed() {
  if (on_change) on_change();
}

}  // namespace screen
