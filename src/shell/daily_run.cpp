#include "shell/daily_run.h"

namespace shell {

DailyRun::DailyRun(const platform::Services& main, const data::Globals& main_record,
                   platform::DailySeed seed)
    : seed_(std::move(seed)),
      storage_(main.storage, kFilePrefix),
      services_{main.sound,     storage_, main.log,           main.random, main.calendar,
                main.day_clock, main.ads, main.game_services, main.system, true},
      game_data_(storage_, main.log) {
  // The player's sound setting goes with them; nothing else of the main game does.
  globals_.sound = main_record.sound;
}

}  // namespace shell
