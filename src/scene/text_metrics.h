#pragma once

#include <string_view>

namespace scene {

// Widths of text in the game's face (DejaVu Sans, the sans-serif that every
// front end finds), from its advance widths. Characters outside printable
// ASCII count as a full em, so the estimate never falls short for them.
float text_width(std::string_view line, float font_size, bool bold);
// The widest line of `text` (lines split at '\n').
float widest_line(std::string_view text, float font_size, bool bold);
// `font_size`, or less so that the widest line fits `width`.
float font_to_fit(std::string_view text, float font_size, bool bold, float width);

}  // namespace scene
