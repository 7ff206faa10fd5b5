#pragma once

#include <istream>
#include <string>

namespace app {

enum class LineRead { Line, TooLong, End };

// The next line of `in` into `line`, without its newline; a last line
// without one counts too. A line longer than kMaxCommandLine is skipped to
// its end without being kept and reads as TooLong.
LineRead read_line(std::istream& in, std::string& line);

}  // namespace app
