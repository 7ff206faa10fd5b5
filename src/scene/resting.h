#pragma once

#include <cstddef>

#include "scene/draw_list.h"

namespace scene {

// Which front run of the draw lists is at rest: frame after frame, the items
// from the first on that are the same as the frame before drew them, up to
// the first that changed. Any change to a node that shows in its items ends
// the run there; a backend may keep that run's picture and draw only the
// rest.
class RestingRun {
 public:
  // How many items at the front of `list` are as they were in the list
  // given last time; `list` is kept for the next call.
  std::size_t update(const DrawList& list);
  // Forgets the last list: the next update finds nothing at rest.
  void reset() { last_.clear(); }

 private:
  DrawList last_;
};

}  // namespace scene
