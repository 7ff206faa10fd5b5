#pragma once

#include <string>

namespace platform {

// The diagnostic log; the player never sees it.
class Log {
 public:
  virtual ~Log() = default;
  virtual void line(const std::string& text) = 0;
};

}  // namespace platform
