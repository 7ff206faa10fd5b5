/*
 * Runs the game in a window on the real machine's services. It picks an implementation for each
 * service from the options, builds the app on them, opens the window and hands control to the loop
 * until that ends. Services are declared before the app, and the app before the loop, so each is
 * destroyed before what it refers to. A failure to start SDL or open the window returns 1.
 */
#include <SDL.h>

#include <iostream>
#include <optional>

#include "app/driver/autoplay.h"
#include "app/renderer_choice.h"
#include "app/sdl_loop.h"
#include "app/startup.h"
#include "platform/absent.h"
#include "platform/desktop.h"
#include "platform/file_storage.h"
#include "platform/local_game_services.h"
#include "platform/memory_storage.h"
#include "platform/online/online_game_services.h"
#include "platform/scripted.h"
#include "platform/sdl/sound.h"
#include "platform/sdl/system.h"
#include "screen/logged_game.h"
#include "shell/app.h"
#include "shell/leaderboard_overlay.h"
#include "shell/test_ads.h"

namespace app {

int run_windowed(const Startup& startup) {
  const Options& options = startup.options;
  std::optional<GlQuestion> gl_question;
  // For a renderer chosen by name nothing is asked, and open() gets a null question.
  if (options.renderer == RendererChoice::Auto) gl_question.emplace();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // A puzzle left open should not keep the screen awake or fight the compositor.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Hints go in before SDL starts and the window is made, as SDL reads them at those moments.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "blockrise: cannot start SDL: " << SDL_GetError() << '\n';
    return 1;
  }

  platform::StderrLog log;
  platform::SdlSound sound(log);
  // A demo without --data-dir plays in memory (see main).
  std::optional<platform::FileStorage> file_storage;
  platform::MemoryStorage memory_storage;
  if (!startup.data_dir.empty()) file_storage.emplace(startup.data_dir);
  // Memory storage serves only when no folder was given, and what it holds is gone when the run
  // ends.
  platform::Storage& storage =
      file_storage ? static_cast<platform::Storage&>(*file_storage) : memory_storage;
  platform::SeededRandom random(startup.seed);
  platform::LocalCalendar local_calendar;
  std::optional<platform::ScriptedCalendar> fixed_calendar;
  // The given date replaces only the calendar; the day clock below stays the machine's.
  if (options.date) fixed_calendar.emplace(*options.date);
  platform::Calendar& calendar =
      fixed_calendar ? static_cast<platform::Calendar&>(*fixed_calendar) : local_calendar;
  platform::LocalDayClock day_clock;
  platform::AbsentAds absent_ads;
  shell::TestAds test_ads(log);
  // Any choice but Test leaves the game without adverts.
  platform::Ads& ads =
      options.ads == AdsChoice::Test ? static_cast<platform::Ads&>(test_ads) : absent_ads;
  platform::AbsentGameServices absent_services;
  std::optional<platform::LocalGameServices> local_services;
  std::optional<platform::OnlineGameServices> online_services;
  if (options.services == ServicesChoice::Local)
    local_services.emplace(storage, log, platform::local_player_name());
  if (options.services == ServicesChoice::Online) {
    platform::OnlineSettings online;
    online.url = options.services_url;
    // Reads the saved game log anew at each call, and gives an empty string if the read fails. It
    // refers to the storage, which is declared earlier and so outlives the services.
    online.game_log = [&storage] {
      platform::ReadResult r =
          storage.read(screen::LoggedGame::kFileName, screen::LoggedGame::kMaxBytes);
      return r.status == platform::ReadResult::Status::Ok ? std::move(r.text) : std::string();
    };
    online_services.emplace(storage, log, std::move(online));
  }
  // At most one of the two exists. Null means absent services and no leaderboard overlay.
  platform::ViewedGameServices* viewed =
      local_services    ? static_cast<platform::ViewedGameServices*>(&*local_services)
      : online_services ? static_cast<platform::ViewedGameServices*>(&*online_services)
                        : nullptr;
  platform::GameServices& game_services =
      viewed != nullptr ? static_cast<platform::GameServices&>(*viewed) : absent_services;
  platform::SdlSystem system(log);

  shell::App app(platform::Services{sound, storage, log, random, calendar, day_clock, ads,
                                    game_services, system, true});
  // Needs the app's scene, so it can only follow the app's construction.
  test_ads.attach(app.scene());
  std::optional<shell::LeaderboardOverlay> leaderboard;
  if (viewed != nullptr) leaderboard.emplace(app, *viewed);
  SdlLoop loop(app, log);
  std::string error;
  if (!loop.open(error, options.size, options.renderer, gl_question ? &*gl_question : nullptr)) {
    std::cerr << "blockrise: " << error << '\n';
    return 1;
  }
  if (online_services) {
    // Must follow open(), which registers the event type that waker() copies.
    online_services->set_wake(loop.waker());
    // The pump runs on the loop's own thread, between event handling and the app's advance.
    loop.set_pump([&] { online_services->pump(); });
  }
  if (options.frame_stats) loop.print_frame_stats();
  app.start();
  std::optional<Autoplayer> demo;
  if (options.autoplay) {
    demo.emplace(app, startup.seed);
    // Passes 0 when --autoplay came without a number of turns.
    demo->start_demo(options.autoplay_turns.value_or(0));
  }
  loop.run();
  return 0;
}

}  // namespace app
