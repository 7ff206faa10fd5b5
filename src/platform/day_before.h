#pragma once

#include <string>

namespace platform {

// The UTC day before `date` ("YYYY-MM-DD"); empty when `date` is not a date.
std::string day_before(const std::string& date);

}  // namespace platform
