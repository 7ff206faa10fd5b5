/*
 * Backs the log, random, calendar and clock interfaces with standard error, a seeded generator and
 * the system's local time.
 */
#include "platform/desktop.h"

#include <ctime>
#include <iostream>

namespace platform {

void StderrLog::line(const std::string& text) {
  std::cerr << text << std::endl;
}

int SeededRandom::pick(int n) {
  // Keeps zero and negative n out of the modulo; no number is drawn, so the sequence does not
  // advance.
  if (n <= 1) return 0;
  return static_cast<int>(gen_() % static_cast<std::uint64_t>(n));
}

Date LocalCalendar::today() const {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // tm counts years from 1900 and months from 0.
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

ClockTime LocalDayClock::now() const {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // A leap second reads as the minute's last.
  return ClockTime{local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec};
}

}  // namespace platform
