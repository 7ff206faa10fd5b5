/*
 * Estimates how wide text will be drawn, using fixed tables of advance widths. Widths add up in
 * integer thousandths of an em and are scaled by the font size only at the end of each line. The
 * widest line then decides how far a font must shrink.
 */
#include "scene/text_metrics.h"

#include <algorithm>
#include <array>

namespace scene {

namespace {

// Advance widths of ' ' to '~' in thousandths of an em, measured from
// DejaVuSans.ttf and DejaVuSans-Bold.ttf with SDL_ttf.
constexpr std::array<short, 95> kRegular = {
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361,  318, 337, 636, 636, 636,
    636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531, 1000, 684, 686, 698, 770, 632,
    575, 775, 752, 295, 295, 656, 557, 863, 748, 787, 603, 787, 695, 635,  611, 732, 684, 989, 685,
    611, 685, 390, 337, 390, 838, 500, 500, 613, 635, 550, 635, 615, 352,  635, 634, 278, 278, 579,
    278, 974, 634, 612, 635, 635, 411, 521, 392, 634, 592, 818, 592, 592,  525, 636, 337, 636, 838};
constexpr std::array<short, 95> kBold = {
    348,  456, 521, 838, 696, 1002, 872, 306,  457, 457, 523, 838, 380, 415,  380, 365,
    696,  696, 696, 696, 696, 696,  696, 696,  696, 696, 400, 400, 838, 838,  838, 580,
    1000, 774, 762, 734, 830, 683,  683, 821,  837, 372, 372, 775, 637, 995,  837, 850,
    733,  850, 770, 720, 682, 812,  774, 1103, 771, 724, 725, 457, 365, 457,  838, 500,
    500,  675, 716, 593, 716, 678,  435, 716,  712, 343, 343, 665, 343, 1042, 712, 687,
    716,  716, 493, 595, 478, 712,  652, 924,  645, 652, 582, 712, 365, 712,  838};
constexpr int kWideChar = 1000;

}  // namespace

float text_width(std::string_view line, float font_size, bool bold) {
  const auto& table = bold ? kBold : kRegular;
  int thousandths = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c >= 32 && c < 127) {
      // For example, regular "Hi" is 752 + 278 = 1030 thousandths, so 20.6 at size 20.
      thousandths += table[c - 32];
    } else if ((c & 0xC0) != 0x80 && c >= 0x80) {
      // Continuation bytes add nothing, so a two-byte UTF-8 character counts 1000 once; control
      // characters add nothing either.
      thousandths += kWideChar;  // the first byte of a longer character
    }
  }
  return static_cast<float>(thousandths) * font_size / 1000.0f;
}

float widest_line(std::string_view text, float font_size, bool bold) {
  float widest = 0;
  std::size_t start = 0;
  // The `<=` lets a trailing '\n' yield an empty last line; `start` then passes the size and the
  // loop ends.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    widest = std::max(widest, text_width(text.substr(start, end - start), font_size, bold));
    start = end + 1;
  }
  return widest;
}

float font_to_fit(std::string_view text, float font_size, bool bold, float width) {
  const float needed = widest_line(text, font_size, bold);
  // Also guards the division below against a zero width.
  if (needed <= width || needed <= 0 || width <= 0) return font_size;
  // Width grows linearly with size, so one step suffices: 300 needed at size 20 for a width of 240
  // gives 16.
  return font_size * width / needed;
}

}  // namespace scene
