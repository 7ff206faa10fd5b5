#pragma once

#include <memory>

#include "scene/geometry.h"
#include "scene/node.h"

// Looks of the gems that carry a gain to the diamond counter.
namespace rewards::gem_flight_layout {

// The layer the gems fly in, over the counter and the presentation.
scene::Node* build(scene::Node& screen);
// One gem, centred at `centre`.
std::unique_ptr<scene::Node> make_gem(scene::Vec2 centre);
// How many gems carry a gain whose count lasts `count_length` seconds.
int gems_for(std::int64_t gain, double count_length);

}  // namespace rewards::gem_flight_layout
