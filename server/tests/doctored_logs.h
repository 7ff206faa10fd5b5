#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "rules/game_log.h"
#include "rules/replay.h"

namespace server::testing {

// The log's text with `line` put in after its `after`-th line.
inline std::string with_line(const std::string& log, size_t after, const std::string& line) {
  size_t at = 0;
  for (size_t i = 0; i < after; ++i) at = log.find('\n', at) + 1;
  return log.substr(0, at) + line + "\n" + log.substr(at);
}

// The log's text with `lines` after its end.
inline std::string with_lines(std::string log, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) log += line + "\n";
  return log;
}

// The log's text with its header changed by `change`.
inline std::string with_header(const std::string& log,
                               const std::function<void(nlohmann::json&)>& change) {
  const size_t end = log.find('\n');
  nlohmann::json header = nlohmann::json::parse(log.substr(0, end));
  change(header);
  return header.dump() + log.substr(end);
}

// The log's text with the starting balance its header says.
inline std::string with_balance(const std::string& log, std::int64_t balance) {
  return with_header(log, [balance](nlohmann::json& h) { h["balance"] = balance; });
}

// The log's text without its last `events` events.
inline std::string without_last(const std::string& log, size_t events) {
  size_t end = log.size() - 1;
  for (size_t i = 0; i < events; ++i) end = log.rfind('\n', end - 1);
  return log.substr(0, end + 1);
}

// The log's replay with no bound on what it takes on trust.
inline rules::Replay replayed(const std::string& log) {
  return rules::replay(*rules::parse_log(log).log, rules::ReplayLimits::trusting());
}

// The events played after a video the play-ad button showed paid its diamonds.
inline const std::vector<std::string> kRewardedVideo = {R"(["playad"])",
                                                        R"(["video","playad","rewarded"])"};

}  // namespace server::testing
