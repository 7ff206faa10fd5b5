#include "scene/resting.h"

namespace scene {

void ItemsAtRest::update(const DrawList& list) {
  at_rest_.assign(list.size(), false);
  for (std::size_t i = 0; i < list.size() && i < last_.size(); ++i)
    at_rest_[i] = list[i] == last_[i];
  // Copied over the kept items, whose room is reused from frame to frame.
  last_ = list;
}

}  // namespace scene
