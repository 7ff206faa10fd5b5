#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// How far a game's log goes, as the server compares it with its backup: the
// ticket of its seed (none for a seed of the device's own) and its events.
struct LogStage {
  std::string ticket;
  std::size_t events = 0;
};

// Read from the log's text: its header line, then one event a line.
LogStage stage_of_log(std::string_view log);

}  // namespace platform
