/*
 * Steps a calendar date back one day by parsing it strictly, checking it against the calendar and
 * subtracting from a day count.
 */
#include "platform/day_before.h"

#include <array>
#include <chrono>
#include <cstdio>

namespace platform {

std::string day_before(const std::string& date) {
  int y = 0;
  unsigned m = 0;
  unsigned d = 0;
  char tail = 0;
  // The trailing %c must match nothing: "2024-1-234" also has ten characters, but its leftover 4
  // makes a fourth match.
  if (date.size() != 10 || std::sscanf(date.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &tail) != 3)
    return {};
  const std::chrono::year_month_day day{std::chrono::year{y}, std::chrono::month{m},
                                        std::chrono::day{d}};
  if (!day.ok()) return {};
  // Subtracting in sys_days crosses months and years: 2024-03-01 gives 2024-02-29.
  const std::chrono::year_month_day before{std::chrono::sys_days{day} - std::chrono::days{1}};
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02u-%02u", static_cast<int>(before.year()),
                static_cast<unsigned>(before.month()), static_cast<unsigned>(before.day()));
  return text.data();
}

}  // namespace platform
