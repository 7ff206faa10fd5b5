#pragma once

#include <cstdint>

#include "app/driver/driver.h"
#include "platform/recorder.h"
#include "platform/scripted.h"
#include "platform/storage.h"
#include "shell/app.h"

namespace app {

// The whole app on scripted services over the given storage, with its
// driver, wired as the headless program wires it; `game_draws` as
// --game-draws asks.
struct ScriptedApp {
  ScriptedApp(platform::Storage& storage, std::uint64_t seed, platform::Date date,
              bool echo_log = false, bool game_draws = false);

  platform::Recorder recorder;
  platform::ScriptedSound sound;
  platform::ScriptedLog log;
  platform::ScriptedRandom random;
  platform::ScriptedCalendar calendar;
  platform::ScriptedDayClock day_clock;
  platform::ScriptedAds ads;
  platform::ScriptedGameServices game_services;
  platform::ScriptedSystem system;
  shell::App app;
  Driver driver;
};

}  // namespace app
