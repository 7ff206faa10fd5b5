#pragma once

#include <cstdint>
#include <functional>

#include "scene/clock.h"
#include "scene/geometry.h"
#include "scene/node.h"
#include "scene/scene.h"

namespace rewards {

// Gems that carry a gain from where it was earned to the diamond counter,
// arriving one by one while the counter counts, each landing with a tick of
// the counter's icon. They are only the look of the count: the balance and
// the label are the wallet's.
class GemFlight {
 public:
  GemFlight(scene::Scene& scene, scene::Node& screen);

  // Sends the gems of `gain` from `from` (screen coordinates) so that the
  // last lands before a count of `count_length` seconds ends.
  void send(std::int64_t gain, scene::Vec2 from, double count_length);
  // Called as each gem lands with its share of the gain it carries.
  std::function<void(std::int64_t)> on_landing;
  // Gems under way.
  int in_flight() const { return in_flight_; }
  // Gems landed since the screen started.
  int landed() const { return landed_; }

 private:
  void fly(scene::Vec2 from, scene::Vec2 scatter, double leave, double arrive, std::int64_t share);
  void land(std::int64_t share);
  scene::Vec2 target() const;

  scene::Scene& scene_;
  scene::Node* layer_;
  scene::Node* icon_;
  scene::Clock::Id tick_ = 0;
  int in_flight_ = 0;
  int landed_ = 0;
};

}  // namespace rewards
