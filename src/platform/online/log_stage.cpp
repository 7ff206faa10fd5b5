/*
 * Turns the text of a game's log into a ticket and an event count.
 */
#include "platform/online/log_stage.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace platform {

LogStage stage_of_log(std::string_view log) {
  const std::size_t end = log.find('\n');
  if (end == std::string_view::npos) return {};
  const nlohmann::json header = nlohmann::json::parse(log.substr(0, end), nullptr, false);
  if (!header.is_object() || !header.contains("ticket") || !header["ticket"].is_string()) return {};
  const std::string_view events = log.substr(end + 1);
  // Newlines are counted, so "a\nb" after the header gives 1: an unfinished last line is no event.
  return {header["ticket"].get<std::string>(),
          static_cast<std::size_t>(std::count(events.begin(), events.end(), '\n'))};
}

}  // namespace platform
