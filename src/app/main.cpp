/*
 * Turns the command line into one of three runs: windowed, headless by commands, or headless
 * autoplay. Options are parsed and checked first, then the seed and save folder are settled into a
 * Startup that the chosen run receives. SDL is shut down only after that run has returned and its
 * local objects are gone.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "app/driver/options.h"
#include "app/renderer_choice.h"
#include "app/startup.h"
#include "platform/desktop.h"
#include "platform/sdl/picture_painter.h"
#include "platform/sdl/system.h"

namespace {

// Differs from the 1 that run_windowed returns when it cannot start.
constexpr int kUsageError = 2;

int refuse(const std::string& message) {
  std::cerr << "blockrise: " << message << "\nTry 'blockrise --help'.\n";
  return kUsageError;
}

// The random device's 32 bits land in the upper half, so two starts at the same clock tick still
// get different seeds unless those bits match too.
std::uint64_t clock_seed() {
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  return static_cast<std::uint64_t>(ticks) ^
         (static_cast<std::uint64_t>(std::random_device{}()) << 32);
}

// For a packager or a bug report: where this program looks for its pictures.
void say_where_the_pictures_are() {
  const std::filesystem::path assets = platform::find_assets_dir();
  std::error_code ec;
  // With an error code the check does not throw on a file system error; a folder that cannot be
  // examined is shown as missing.
  const bool there = std::filesystem::is_directory(assets, ec);
  std::cout << "pictures: " << assets.string() << (there ? "" : " (missing)") << '\n';
}

// Tries --data-dir, then SDL's folder, then blockrise-data under the current directory, and logs
// only that last case.
std::filesystem::path data_dir(const app::Options& options) {
  if (options.data_dir) return *options.data_dir;
  platform::StderrLog log;
  std::filesystem::path dir = platform::sdl_data_dir(log);
  if (dir.empty()) {
    dir = std::filesystem::current_path() / "blockrise-data";
    log.line("Storage: keeping the save in " + dir.string());
  }
  return dir;
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before everything else: the copy is started without arguments, so past this point it
  // would run as an ordinary windowed game.
  if (app::asked_to_name_gl()) return app::name_gl();
  const app::ParsedOptions parsed =
      app::parse_options(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.ok()) return refuse(parsed.error);
  const app::Options& options = parsed.options;
  if (options.help || options.version) {
    std::cout << (options.help ? app::usage() : BLOCKRISE_VERSION "\n");
    if (options.verbose) say_where_the_pictures_are();
    return 0;
  }
  const bool autoplay_headless = options.autoplay && options.headless;
  // Only an absent count is refused here.
  if (autoplay_headless && !options.autoplay_turns) {
    return refuse("--headless --autoplay needs a number of turns");
  }
  if (autoplay_headless && (options.ads != app::AdsChoice::Scripted ||
                            options.services != app::ServicesChoice::Scripted)) {
    return refuse("--headless --autoplay answers for the scripted adverts and game services");
  }

  // An autoplay without --data-dir keeps its save in memory: the player's own game stays put.
  const std::filesystem::path dir =
      options.autoplay && !options.data_dir ? std::filesystem::path() : data_dir(options);
  // An empty dir makes run_windowed keep its storage in memory.
  const app::Startup startup{options, options.seed.value_or(clock_seed()), dir};
  // The autoplay case also has headless set, so it has to be tested first.
  const int code = autoplay_headless  ? app::run_headless_autoplay(startup)
                   : options.headless ? app::run_headless(startup)
                                      : app::run_windowed(startup);
  IMG_Quit();
  SDL_Quit();
  return code;
}
