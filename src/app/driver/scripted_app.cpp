/*
 * Builds an app on scripted services and a driver that can reach them. Sound, log, adverts, game
 * services and system share one recorder.
 */
#include "app/driver/scripted_app.h"

namespace app {

namespace {

// The hooks hold addresses of members, so the ScriptedApp must stay in place while its driver uses
// them.
DriverHooks scripted_hooks(ScriptedApp& s) {
  DriverHooks h;
  h.recorder = &s.recorder;
  h.random = &s.random;
  h.calendar = &s.calendar;
  h.day_clock = &s.day_clock;
  h.ads = &s.ads;
  h.game_services = &s.game_services;
  return h;
}

}  // namespace

ScriptedApp::ScriptedApp(platform::Storage& storage, std::uint64_t seed, platform::Date date,
                         bool echo_log, bool game_draws)
    : sound(recorder),
      log(recorder, echo_log),
      random(seed),
      calendar(date),
      ads(recorder),
      game_services(recorder),
      system(recorder),
      app(platform::Services{sound, storage, log, random, calendar, day_clock, ads, game_services,
                             system, game_draws}),
      driver(app, scripted_hooks(*this)) {
  game_services.set_calendar(&calendar);
}

}  // namespace app
