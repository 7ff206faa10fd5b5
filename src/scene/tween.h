#pragma once

#include <functional>

#include "scene/clock.h"
#include "scene/geometry.h"
#include "scene/node.h"

// Property tweens on a node, eased in quadratically. The node owns them:
// discarding it cancels them.
namespace scene {

Clock::Id tween_pos(Clock& clock, Node* node, Vec2 from, Vec2 to, double duration,
                    std::function<void()> on_end = {});
Clock::Id tween_scale(Clock& clock, Node* node, float from, float to, double duration,
                      std::function<void()> on_end = {});
Clock::Id tween_alpha(Clock& clock, Node* node, float from, float to, double duration,
                      std::function<void()> on_end = {});

}  // namespace scene
