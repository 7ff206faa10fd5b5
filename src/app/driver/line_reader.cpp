/*
 * Reads one line at a time straight from the stream buffer, capping how much is stored.
 */
#include "app/driver/line_reader.h"

#include <limits>

#include "app/driver/line_limit.h"

namespace app {

LineRead read_line(std::istream& in, std::string& line) {
  using Traits = std::istream::traits_type;
  line.clear();
  std::streambuf* buf = in.rdbuf();
  if (buf == nullptr || !in.good()) return LineRead::End;
  for (;;) {
    const Traits::int_type c = buf->sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) {
      // Marking the end here makes the next call return End after an unterminated last line.
      in.setstate(std::ios::eofbit);
      return line.empty() ? LineRead::End : LineRead::Line;
    }
    const char ch = Traits::to_char_type(c);
    if (ch == '\n') return LineRead::Line;
    // Testing after the newline check lets a line of exactly kMaxCommandLine characters through.
    if (line.size() == kMaxCommandLine) {
      in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
      line.clear();
      return LineRead::TooLong;
    }
    line.push_back(ch);
  }
}

}  // namespace app
