#pragma once

#include <cstdint>
#include <filesystem>

#include "app/driver/options.h"

namespace app {

// What the command line left open, settled once at start-up.
struct Startup {
  Options options;
  std::uint64_t seed = 0;
  std::filesystem::path data_dir;
};

// Runs the game in its window until it is closed; the exit code.
int run_windowed(const Startup& startup);
// Answers driver commands from stdin until `quit` or the end of input; the exit code.
int run_headless(const Startup& startup);
// Plays the turns of --autoplay TURNS in virtual time and prints one JSON
// summary line; the exit code is 1 when the game broke an invariant or stalled.
int run_headless_autoplay(const Startup& startup);

}  // namespace app
