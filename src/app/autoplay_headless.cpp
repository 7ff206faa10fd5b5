/*
 * Lets an Autoplayer play a set number of turns on a ScriptedApp, prints its summary as one line
 * of JSON and turns that into an exit code. App and player are given the same storage, and the app
 * must be started before the first turn.
 */
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>

#include "app/driver/autoplay.h"
#include "app/driver/scripted_app.h"
#include "app/startup.h"
#include "platform/desktop.h"
#include "platform/file_storage.h"
#include "platform/memory_storage.h"

namespace app {

int run_headless_autoplay(const Startup& startup) {
  const Options& options = startup.options;
  std::optional<platform::FileStorage> file_storage;
  platform::MemoryStorage memory_storage;
  // With no data directory the run uses memory_storage and no FileStorage is ever built.
  if (!startup.data_dir.empty()) file_storage.emplace(startup.data_dir);
  platform::Storage& storage =
      file_storage ? static_cast<platform::Storage&>(*file_storage) : memory_storage;

  const auto began = std::chrono::steady_clock::now();
  ScriptedApp s(storage, startup.seed, options.date.value_or(platform::LocalCalendar().today()),
                false, options.game_draws);
  // The player's choices are its own, apart from the game's draws.
  Autoplayer player(s.app, startup.seed ^ 0x9e3779b97f4a7c15ULL,
                    AutoplayServices{&s.ads, &s.game_services, &s.calendar, &s.recorder, &storage});
  s.app.start();
  // The caller must have set autoplay_turns, since the dereference relies on it.
  player.play_turns(*options.autoplay_turns);
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - began;

  const nlohmann::ordered_json summary = player.summary(wall.count());
  std::cout << summary.dump() << '\n' << std::flush;
  // A stall or a broken invariant makes the exit code 1, so a calling script need not parse the
  // JSON.
  const bool clean = !summary["stalled"].get<bool>() && summary["invariants"]["broken"] == 0;
  return clean ? 0 : 1;
}

}  // namespace app
