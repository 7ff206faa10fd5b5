/*
 * Each function hands the clock a setter that interpolates one node property from `from` to `to`
 * as `t` runs from 0 to 1. The node is passed as owner because the setter holds its raw pointer.
 */
#include "scene/tween.h"

namespace scene {

Clock::Id tween_pos(Clock& clock, Node* node, Vec2 from, Vec2 to, double duration,
                    std::function<void()> on_end) {
  return clock.tween(
      duration, node, [node, from, to](float t) { node->pos = from + (to - from) * t; },
      std::move(on_end));
}

Clock::Id tween_scale(Clock& clock, Node* node, float from, float to, double duration,
                      std::function<void()> on_end) {
  return clock.tween(
      duration, node, [node, from, to](float t) { node->scale = from + (to - from) * t; },
      std::move(on_end));
}

Clock::Id tween_alpha(Clock& clock, Node* node, float from, float to, double duration,
                      std::function<void()> on_end) {
  return clock.tween(
      duration, node,
      [node, from, to](float t) { node->tint = node->tint.with_alpha(from + (to - from) * t); },
      std::move(on_end));
}

}  // namespace scene
