#pragma once

#include <string>

#include "platform/log.h"

namespace platform {

// Font files for the game's text, asked of fontconfig once.
struct FontFiles {
  std::string regular;
  std::string bold;
};

// Sans-serif regular and bold as fontconfig matches them, falling back to
// DejaVu's usual place; an empty entry means no font was found (logged).
FontFiles locate_fonts(Log& log);

}  // namespace platform
