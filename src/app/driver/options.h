#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/calendar.h"
#include "platform/day_clock.h"

namespace app {

enum class AdsChoice { Scripted, Test, None };
enum class ServicesChoice { Scripted, Local, Online, None };
// Which SDL renderer the window draws with: auto takes SDL's software one
// where the accelerated one would only be OpenGL emulated on the CPU.
enum class RendererChoice { Auto, Gpu, Software };

// The command line, as given. Unset values take their defaults at start-up
// (the clock's seed, today's date, the SDL data folder).
struct Options {
  bool headless = false;
  bool help = false;
  bool version = false;
  bool verbose = false;
  std::optional<std::string> data_dir;
  std::optional<std::uint64_t> seed;
  std::optional<platform::Date> date;
  AdsChoice ads = AdsChoice::None;
  ServicesChoice services = ServicesChoice::None;
  // The leaderboard server of --services online=URL.
  std::string services_url;
  bool autoplay = false;
  std::optional<int> autoplay_turns;
  // The screen in pixels, width then height: the headless screenshots' size
  // and the window's first.
  std::optional<std::pair<int, int>> size;
  // The window prints how many frames it has drawn, once a second.
  bool frame_stats = false;
  RendererChoice renderer = RendererChoice::Auto;
  // Headless: the next blocks from each game's seeded draws, as the window and
  // the page draw them, in place of the scripted random source.
  bool game_draws = false;
};

// Either options or the reason the command line was refused.
struct ParsedOptions {
  Options options;
  std::string error;
  bool ok() const { return error.empty(); }
};

// Reads the arguments after the program name. `--name VALUE` and
// `--name=VALUE` both work; a later repeat wins. Headless defaults to the
// scripted adverts and game services, the window to no adverts and the
// local game services; the scripted ones answer driver commands, so they
// need --headless, and the online ones answer in real time, so they need the
// window.
ParsedOptions parse_options(const std::vector<std::string>& args);

// Whether a server address, scheme://HOST[:PORT][/], is on this machine;
// empty when it is no such address.
std::optional<bool> server_url_is_loopback(const std::string& url);

// "YYYY-MM-DD" with a real day of a real month, or empty.
std::optional<platform::Date> parse_date(const std::string& text);
// "HH:MM:SS", a time of day on a 24-hour clock.
std::optional<platform::ClockTime> parse_clock_time(const std::string& text);

// The --help text.
std::string usage();

}  // namespace app
