#pragma once

#include <cstdint>
#include <string>

namespace data {

// "1.234.567": a "." between groups of three digits counted from the right.
std::string comma_sep(std::int64_t n);

}  // namespace data
