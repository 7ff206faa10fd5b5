#pragma once

#include <cmath>

namespace platform {

// The size an animated text or picture is rendered at before it is scaled
// to its size of the moment: the smallest step of a ladder of quarter
// octaves (1 to 8, then 10, 11, 13, 16, 19, 23, 27, 32, ...) that holds
// `pixels`. Scaling down by less than a fifth keeps it sharp, and a pop-in
// from nothing to full size touches a couple of dozen sizes, not hundreds.
inline int size_class(int pixels) {
  if (pixels <= 8) return pixels < 1 ? 1 : pixels;
  for (int step = 1;; ++step) {
    const int size = static_cast<int>(std::lround(8 * std::exp2(step / 4.0)));
    if (size >= pixels) return size;
  }
}

}  // namespace platform
