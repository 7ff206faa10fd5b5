/*
 * Runs the whole app without a window, driven by text commands read from stdin and answered on
 * stdout. Services are built first, then the app on top of them, then the driver, which reaches
 * the scripted services through its hooks. The app and hooks hold references and pointers to these
 * locals, so declaration order matters: the driver goes first at the end, then the app, then the
 * services.
 */
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/driver/driver.h"
#include "app/startup.h"
#include "platform/absent.h"
#include "platform/desktop.h"
#include "platform/file_storage.h"
#include "platform/local_game_services.h"
#include "platform/recorder.h"
#include "platform/scripted.h"
#include "platform/sdl/picture_painter.h"
#include "platform/sdl/screenshot.h"
#include "shell/app.h"
#include "shell/leaderboard_overlay.h"
#include "shell/test_ads.h"

namespace app {

int run_headless(const Startup& startup) {
  const Options& options = startup.options;
  platform::Recorder recorder;
  platform::ScriptedSound sound(recorder);
  platform::FileStorage storage(startup.data_dir);
  platform::ScriptedLog log(recorder, true);
  platform::ScriptedRandom random(startup.seed);
  // A given date wins; otherwise the scripted calendar starts at today's local date.
  platform::ScriptedCalendar calendar(options.date.value_or(platform::LocalCalendar().today()));
  platform::ScriptedDayClock day_clock(platform::LocalDayClock().now());
  platform::ScriptedAds scripted_ads(recorder);
  platform::AbsentAds absent_ads;
  shell::TestAds test_ads(log);
  platform::ScriptedGameServices scripted_services(recorder);
  // The scripted services read the same calendar the driver gets in its hooks.
  scripted_services.set_calendar(&calendar);
  platform::AbsentGameServices absent_services;
  std::optional<platform::LocalGameServices> local_services;
  if (options.services == ServicesChoice::Local)
    local_services.emplace(storage, log, platform::local_player_name());
  platform::ScriptedSystem system(recorder);
  const bool ads_scripted = options.ads == AdsChoice::Scripted;
  const bool services_scripted = options.services == ServicesChoice::Scripted;
  // The casts give the branches one common type; without them the conditional would not compile.
  platform::Ads& ads = ads_scripted                     ? static_cast<platform::Ads&>(scripted_ads)
                       : options.ads == AdsChoice::Test ? static_cast<platform::Ads&>(test_ads)
                                                        : absent_ads;
  // Any choice but Scripted or Local, Online included, ends at the absent services.
  platform::GameServices& game_services =
      services_scripted ? static_cast<platform::GameServices&>(scripted_services)
      : local_services  ? static_cast<platform::GameServices&>(*local_services)
                        : absent_services;

  shell::App app(platform::Services{sound, storage, log, random, calendar, day_clock, ads,
                                    game_services, system, options.game_draws});
  test_ads.attach(app.scene());
  std::optional<shell::LeaderboardOverlay> leaderboard;
  if (local_services) leaderboard.emplace(app, *local_services);

  // Made on the first screenshot: a session without one never touches SDL.
  std::unique_ptr<platform::PngScreenshot> camera;
  DriverHooks hooks;
  hooks.recorder = &recorder;
  hooks.random = &random;
  hooks.calendar = &calendar;
  hooks.day_clock = &day_clock;
  // Null unless the app really runs on the scripted adverts; the next hook follows the same rule.
  hooks.ads = ads_scripted ? &scripted_ads : nullptr;
  hooks.game_services = services_scripted ? &scripted_services : nullptr;
  // The first screenshot fixes the camera's size, and later ones reuse that camera. The captures
  // are references, valid because the driver holding this hook is destroyed before them.
  hooks.screenshot = [&](const scene::DrawList& list, const std::string& file, std::string& error) {
    if (!camera) {
      camera =
          options.size
              ? std::make_unique<platform::PngScreenshot>(platform::find_assets_dir(), log,
                                                          options.size->first, options.size->second)
              : std::make_unique<platform::PngScreenshot>(platform::find_assets_dir(), log);
    }
    return camera->save(list, file, error);
  };

  // Shaped before start(), so the app already has the asked proportions when it begins.
  if (options.size) {
    app.set_shape(scene::fit_screen(static_cast<float>(options.size->first),
                                    static_cast<float>(options.size->second))
                      .shape);
  }
  app.start();
  Driver driver(app, std::move(hooks));
  driver.serve(std::cin, std::cout);
  return 0;
}

}  // namespace app
