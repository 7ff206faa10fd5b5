#pragma once

#include "scene/geometry.h"

namespace board {

// The least contrast between a block and its label: WCAG AA for text.
inline constexpr double kLabelContrast = 4.5;

// WCAG contrast ratio between two opaque colours, 1 to 21.
double contrast_ratio(scene::Color a, scene::Color b);
// The label colour for a block tint: the game's ink or white, whichever
// reads better, and black for the mid tones where neither reaches
// kLabelContrast.
scene::Color label_color_for(scene::Color tint);

}  // namespace board
