/*
 * Chooses readable label colours for block tints. label_color_for compares contrast_ratio values,
 * which rest on the luminance of each colour, summed from a lookup table of linear channel values.
 */
#include "board/block_style.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace board {

namespace {

// Made once: every label that takes a tint asks, and pow is dear.
double channel(std::uint8_t v) {
  static const std::array<double, 256> linear = [] {
    std::array<double, 256> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
      const double c = static_cast<double>(i) / 255.0;
      // Values up to 10 fall on the straight segment (10 / 255 is about 0.0392); from 11 on the
      // power curve applies.
      t[i] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return t;
  }();
  return linear[v];
}

double luminance(scene::Color c) {
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

const scene::Color kDark{20, 22, 40, 255};
const scene::Color kLight{255, 255, 255, 255};
const scene::Color kBlack{0, 0, 0, 255};

}  // namespace

double contrast_ratio(scene::Color a, scene::Color b) {
  double la = luminance(a), lb = luminance(b);
  // Max over min makes the argument order irrelevant; white against black gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

scene::Color label_color_for(scene::Color tint) {
  const scene::Color best =
      contrast_ratio(tint, kDark) >= contrast_ratio(tint, kLight) ? kDark : kLight;
  if (contrast_ratio(tint, best) >= kLabelContrast) return best;
  return contrast_ratio(tint, kBlack) >= contrast_ratio(tint, kLight) ? kBlack : kLight;
}

}  // namespace board
