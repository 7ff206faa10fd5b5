#include "rewards/gem_flight_layout.h"

#include <algorithm>

#include "board/style.h"

namespace rewards::gem_flight_layout {

scene::Node* build(scene::Node& screen) {
  auto layer = scene::make_group("Node_gemFlights", {0, 0}, {0, 0});
  layer->z = style::kZCounterRaised;
  return screen.add(std::move(layer));
}

std::unique_ptr<scene::Node> make_gem(scene::Vec2 centre) {
  return scene::make_sprite("Sprite_flyingGem", "diamond", centre, {36, 36});
}

int gems_for(std::int64_t gain, double count_length) {
  // A small gain shows a gem for each diamond; a long count one every 0.3 s.
  if (gain < 50) return static_cast<int>(std::clamp<std::int64_t>(gain, 1, 8));
  return std::clamp(static_cast<int>(count_length / 0.3), 6, 24);
}

}  // namespace rewards::gem_flight_layout
