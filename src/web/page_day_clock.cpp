#include "web/page_day_clock.h"

#include <emscripten.h>

namespace {

// Seconds since the local midnight, as the page's calendar counts its days.
EM_JS(int, js_seconds_into_day, (), {
  const t = new Date();
  return (t.getHours() * 60 + t.getMinutes()) * 60 + t.getSeconds();
});

}  // namespace

namespace web {

platform::ClockTime PageDayClock::now() const {
  const int s = js_seconds_into_day();
  return platform::ClockTime{s / 3600 % 24, s / 60 % 60, s % 60};
}

}  // namespace web
