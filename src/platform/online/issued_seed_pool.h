#pragma once

#include <cstddef>
#include <deque>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/game_services.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace platform {

// The seeds the server issued to the player, oldest issue first, waiting for
// the next games in a file of their own beside the player's. The file holds
// every server's pool by address, each with the player its tickets are for.
class IssuedSeedPool {
 public:
  static constexpr const char* kFileName = "online_seeds.json";
  static constexpr const char* kSetAsideName = "online_seeds.damaged.json";
  static constexpr std::size_t kMaxBytes = 64 * 1024;
  // More seeds are asked for when fewer than this are left.
  static constexpr std::size_t kFewSeeds = 2;

  // Reads the file, keeping the pool of `url` when it is `player_id`'s ("" for no player).
  IssuedSeedPool(Storage& storage, Log& log, std::string url, const std::string& player_id);

  // The oldest seed, gone from the file before it is handed out; none when
  // the pool is empty.
  std::optional<IssuedSeed> take();
  // Adds the seeds of the server's answer, all of them or none: false when it
  // holds none or anything that is not one.
  bool add(const nlohmann::json& answer);
  // Empties the pool, in the file too, for `player_id` ("" for no player):
  // another player's tickets are of no use.
  void start_over(const std::string& player_id);
  bool few() const { return seeds_.size() < kFewSeeds; }

 private:
  void save();

  Storage& storage_;
  Log& log_;
  const std::string url_;
  std::string player_id_;
  std::deque<IssuedSeed> seeds_;
  nlohmann::json pools_ = nlohmann::json::object();
};

}  // namespace platform
