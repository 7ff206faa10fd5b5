/*
 * Measures what is left of a day of 86400 seconds, clamping out-of-range fields so that the result
 * stays within 1 to 86400.
 */
#include "platform/day_clock.h"

#include <algorithm>

namespace platform {

int seconds_to_midnight(const ClockTime& t) {
  constexpr int kDay = 24 * 60 * 60;
  const int into = (std::clamp(t.hour, 0, 23) * 60 + std::clamp(t.minute, 0, 59)) * 60 +
                   std::clamp(t.second, 0, 59);
  return kDay - into;
}

}  // namespace platform
