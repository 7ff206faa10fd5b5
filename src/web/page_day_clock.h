#pragma once

#include "platform/day_clock.h"

namespace web {

// The browser's local time of day, read at each ask.
class PageDayClock : public platform::DayClock {
 public:
  platform::ClockTime now() const override;
};

}  // namespace web
