#pragma once

#include <cstddef>
#include <vector>

#include "scene/draw_list.h"

namespace scene {

// Which items of the draw lists are at rest: frame after frame, those the
// same as the item at their place in the list before. Any change to a node
// that shows in its items sets them moving; a backend may keep the picture
// of items at rest and draw only the others.
class ItemsAtRest {
 public:
  // Compares `list` with the list given last time, and keeps it for the next.
  void update(const DrawList& list);
  bool at_rest(std::size_t item) const { return item < at_rest_.size() && at_rest_[item]; }

 private:
  DrawList last_;
  std::vector<bool> at_rest_;
};

}  // namespace scene
