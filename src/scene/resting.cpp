#include "scene/resting.h"

#include <algorithm>

namespace scene {

std::size_t RestingRun::update(const DrawList& list) {
  const auto changed = std::mismatch(list.begin(), list.end(), last_.begin(), last_.end()).first;
  const auto run = static_cast<std::size_t>(changed - list.begin());
  // Copied over the kept items, whose room is reused from frame to frame.
  last_ = list;
  return run;
}

}  // namespace scene
