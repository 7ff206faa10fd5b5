#pragma once

#include <string>

#include "data/game_data.h"
#include "data/globals.h"
#include "platform/game_services.h"
#include "platform/prefixed_storage.h"
#include "platform/services.h"

namespace shell {

// A daily run is a game apart: a record, a save and a log of its own
// ("daily-mn6.json", "daily-mn6.log"), on the game's own draws from the day's
// seed, so the main game, its save and its wallet stay as they are.
class DailyRun {
 public:
  static constexpr const char* kFilePrefix = "daily-";

  DailyRun(const platform::Services& main, const data::Globals& main_record,
           platform::DailySeed seed);
  DailyRun(const DailyRun&) = delete;
  DailyRun& operator=(const DailyRun&) = delete;

  data::Globals& globals() { return globals_; }
  platform::Services& services() { return services_; }
  data::GameData& game_data() { return game_data_; }
  const platform::DailySeed& seed() const { return seed_; }
  // The tag the game screen shows during the run.
  std::string tag() const { return "DAILY \u00b7 " + seed_.date; }

 private:
  platform::DailySeed seed_;
  data::Globals globals_;
  platform::PrefixedStorage storage_;
  platform::Services services_;
  data::GameData game_data_;
};

}  // namespace shell
