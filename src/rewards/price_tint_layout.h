#pragma once

#include "scene/geometry.h"

// The colour of a tool's price: gold while the balance pays it, a warning
// otherwise (the button stays live, since its tap shows the hint).
namespace rewards::price_tint_layout {

scene::Color price_color(bool affordable);

}  // namespace rewards::price_tint_layout
