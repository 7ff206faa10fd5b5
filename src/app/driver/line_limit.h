#pragma once

#include <cstddef>

namespace app {

// The longest command the driver takes, newline not counted: a longer one
// is answered with kLineTooLong whichever front end it came through, and a
// line that long is never held in memory whole.
inline constexpr std::size_t kMaxCommandLine = std::size_t{1} << 20;
inline constexpr const char* kLineTooLong = "line too long";

}  // namespace app
