#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/absent.h"
#include "platform/calendar.h"
#include "platform/memory_storage.h"
#include "platform/scripted.h"
#include "shell/app.h"
#include "shell/leaderboard_overlay.h"
#include "shell/test_ads.h"
#include "web/console_log.h"
#include "web/page_day_clock.h"
#include "web/page_game_services.h"
#include "web/web_sound.h"

namespace web {

// One game in a browser tab: the app and the services a browser gives it.
// Game services are the page's (see PageGameServices), their list drawn in
// the scene; adverts absent or the test adverts drawn in the scene; the random source is seeded
// (and takes queued draws for tests); the calendar holds the date the page was opened on, the
// clock reads the browser's time of day; files and
// the share sheet are the page's.
class Session {
 public:
  struct Options {
    std::uint64_t seed = 0;
    platform::Date date;
    bool test_ads = false;
  };

  Session(const Options& options, platform::FileMirror& mirror, platform::System& system);

  shell::App& app() { return app_; }
  platform::MemoryStorage& storage() { return storage_; }
  WebSound& sound() { return sound_; }
  platform::ScriptedRandom& random() { return random_; }
  PageGameServices& game_services() { return game_services_; }

  // The screen, the clock, the record, the screen's fields, the board (5
  // lanes of 7 block ids, lane 1 and row 1 first) and the log lines since
  // the last call; the headless driver's `state` without its services.
  nlohmann::json state();
  // A node's state by name or "A/B" path, with its box in design space; a
  // path longer than the driver takes answers the driver's error.
  nlohmann::json node(const std::string& path) const;
  // Every button a finger reaches now (shown, enabled, taking a tap at the
  // middle of its hit area), with that area in design space.
  nlohmann::json buttons();

 private:
  ConsoleLog log_;
  WebSound sound_;
  platform::MemoryStorage storage_;
  platform::ScriptedRandom random_;
  platform::ScriptedCalendar calendar_;
  PageDayClock day_clock_;
  platform::AbsentAds absent_ads_;
  // Declared before the app: it must outlive the scene it draws in.
  shell::TestAds test_ads_;
  PageGameServices game_services_;
  shell::App app_;
  shell::LeaderboardOverlay leaderboard_;
};

// True for a day that exists (leap years included).
bool valid_date(const platform::Date& d);

}  // namespace web
