#pragma once

namespace platform {

struct ClockTime {
  int hour = 12;   // 0 to 23
  int minute = 0;  // 0 to 59
  int second = 0;  // 0 to 59
};

// The time of day on the device's clock, the hours of the calendar's date.
class DayClock {
 public:
  virtual ~DayClock() = default;
  virtual ClockTime now() const = 0;
};

// Seconds from `t` to the next midnight of the clock's day.
int seconds_to_midnight(const ClockTime& t);

}  // namespace platform
