#pragma once

#include <string>

#include "scene/draw_list.h"

namespace web {

// The draw list as compact JSON for the page: one array per item, its kind first.
//   box:     [0, x, y, w, h, rotation, rgba, radius, border_width, border_rgba]
//   text:    [1, x, y, w, h, rotation, rgba, text, font_size, bold, halign, valign]
//   picture: [2, x, y, w, h, rotation, rgba, picture]
// Colours are 0xRRGGBBAA; alignments count from left/top (0) to right/bottom (2).
std::string draw_list_json(const scene::DrawList& list);

}  // namespace web
