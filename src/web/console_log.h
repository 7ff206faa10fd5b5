#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "platform/log.h"

namespace web {

// The diagnostic log: each line to the browser's console (stderr under
// Node), the latest ones also kept for the test hook.
class ConsoleLog : public platform::Log {
 public:
  // A page left open for days keeps only this many lines unread.
  static constexpr std::size_t kKept = 200;

  void line(const std::string& text) override;
  // The lines since the last call, oldest first.
  std::vector<std::string> take();

 private:
  std::deque<std::string> lines_;
};

}  // namespace web
