#pragma once

namespace platform {

struct Date {
  int year = 2026;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
};

// The device's local calendar date.
class Calendar {
 public:
  virtual ~Calendar() = default;
  virtual Date today() const = 0;
};

}  // namespace platform
