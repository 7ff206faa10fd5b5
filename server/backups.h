#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "server/store.h"

namespace server {

// Where a player's game stands: by its seed's issue, then how far its log goes.
struct GameStage {
  long long issue = 0;
  std::size_t events = 0;
  int turns = 0;  // turn ends the replay played

  // Further along: a seed issued later, or the same game with more events.
  bool beyond(long long other_issue, std::size_t other_events) const {
    return issue > other_issue || (issue == other_issue && events > other_events);
  }
};

// The latest log of a player's current game, as its last accepted
// submission brought it.
struct Backup {
  GameStage stage;
  std::string seed;  // 16 hex digits
  std::string log;
};

// Each player's backup in Redis, `blockrise:backup:<player>`: a hash of
// issue, seed, events, turns and log. A backup is replaced only by one
// further along, so submissions racing each other keep the furthest.
class Backups {
 public:
  explicit Backups(Store& store) : store_(store) {}

  // Whether `backup` is kept now: false when the one kept is as far along.
  bool keep(std::string_view player_id, const Backup& backup);
  // Where the kept backup stands, without its log.
  std::optional<GameStage> stage(std::string_view player_id);
  std::optional<Backup> read(std::string_view player_id);

  static std::string key(std::string_view player_id);

 private:
  Store& store_;
};

}  // namespace server
