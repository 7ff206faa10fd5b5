#pragma once

#include "scene/geometry.h"

namespace board {

// WCAG contrast ratio between two opaque colours, 1 to 21.
double contrast_ratio(scene::Color a, scene::Color b);
// The label colour for a block tint: near-black or white, whichever reads better.
scene::Color label_color_for(scene::Color tint);

}  // namespace board
