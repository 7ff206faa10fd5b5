/*
 * Echoes each line to stderr with a flush and queues it in a bounded deque that take() empties.
 */
#include "web/console_log.h"

#include <iostream>

namespace web {

void ConsoleLog::line(const std::string& text) {
  std::cerr << text << std::endl;
  lines_.push_back(text);
  if (lines_.size() > kKept) lines_.pop_front();
}

std::vector<std::string> ConsoleLog::take() {
  std::vector<std::string> out(lines_.begin(), lines_.end());
  lines_.clear();
  return out;
}

}  // namespace web
