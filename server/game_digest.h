#pragma once

#include <cstddef>
#include <string>

#include "rules/game_log.h"

namespace server {

// A game's log as the server remembers it: a BLAKE2b digest (64 hex digits)
// of its seed, its starting balance and its events in a fixed binary form,
// so a later submission of the same seed can be told to go on from it.
struct GameDigests {
  std::string prefix;  // of the first `prefix_events` events
  std::string whole;   // of every event
};

// Both digests in one pass; `prefix_events` past the log's end digests none.
GameDigests digest_game(const rules::GameLog& log, std::size_t prefix_events);

}  // namespace server
