#pragma once

#include <cstdint>

#include "scene/geometry.h"

namespace screen {

// The diamond balance and its displays as the game screen's parts use them.
// The wallet, a layer above the board, is the one implementation.
class Purse {
 public:
  virtual ~Purse() = default;
  // Shows a gain the game has made to the balance, counting up to it; the
  // caller goes on at once.
  virtual void increment_myDiamonds(std::int64_t gain) = 0;
  // The same, with gems flying from `from` (screen coordinates) to the counter.
  virtual void increment_myDiamonds(std::int64_t gain, scene::Vec2 from) = 0;
  // Shows a price the game has taken, counting down to the balance.
  virtual void reduce_myDiamonds(std::int64_t loss) = 0;
  // The big-diamond presentation of `reward`.
  virtual void returnFromReward() = 0;
  virtual void show_balance() = 0;
  virtual void write_cost_labels() = 0;
  // The counter's two groups back to their normal draw order.
  virtual void lower_counter() = 0;
  virtual void hide_presentation() = 0;
};

}  // namespace screen
