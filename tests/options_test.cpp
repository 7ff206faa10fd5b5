/*
 * Command lines go through app::parse_options as lists of words without the program name, and the
 * tests compare the resulting options or the error text with what a table expects. The tables
 * cover accepted lines, flags, refusals, server addresses and renderers, while the calendar cases
 * call app::parse_date directly. Each row is parsed from scratch, so no row depends on one before
 * it. Most loops put the joined command line in the failure trace, which tells which row broke.
 */
#include "app/driver/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using app::AdsChoice;
using app::Options;
using app::ParsedOptions;
using app::ServicesChoice;

namespace {

// One accepted command line and the options it must give. An empty optional means the option has
// to stay absent, which is different from holding zero.
struct Accepted {
  std::vector<std::string> args;
  bool headless;
  AdsChoice ads;
  ServicesChoice services;
  std::optional<std::string> data_dir;
  std::optional<std::uint64_t> seed;
  std::optional<platform::Date> date;
};

// Each word is followed by a space, so an empty list gives an empty string. A word with a space
// inside, such as "/tmp/x y", can't be told from two words; that is enough for a trace.
std::string joined(const std::vector<std::string>& args) {
  std::string s;
  for (const auto& a : args) s += a + " ";
  return s;
}

}  // namespace

// The defaults hang on --headless: without it the ads are Test and the services Local, with it
// both are Scripted, unless the line names its own. The long seed is 2^64 - 1, the largest a
// uint64_t holds, so it must come through without wrapping or being refused.
TEST(Options, AcceptedCommandLinesAndTheirDefaults) {
  const std::vector<Accepted> cases = {
      {{}, false, AdsChoice::Test, ServicesChoice::Local, {}, {}, {}},
      {{"--headless"}, true, AdsChoice::Scripted, ServicesChoice::Scripted, {}, {}, {}},
      // The headless defaults apply whichever order the options come in.
      {{"--ads", "none", "--headless"},
       true,
       AdsChoice::None,
       ServicesChoice::Scripted,
       {},
       {},
       {}},
      {{"--headless", "--services=none", "--ads=test"},
       true,
       AdsChoice::Test,
       ServicesChoice::None,
       {},
       {},
       {}},
      {{"--ads", "test", "--services", "local"},
       false,
       AdsChoice::Test,
       ServicesChoice::Local,
       {},
       {},
       {}},
      {{"--headless", "--data-dir", "/tmp/x y", "--seed", "42", "--date", "2024-02-29"},
       true,
       AdsChoice::Scripted,
       ServicesChoice::Scripted,
       "/tmp/x y",
       42,
       platform::Date{2024, 2, 29}},
      {{"--seed=18446744073709551615", "--data-dir=d"},
       false,
       AdsChoice::Test,
       ServicesChoice::Local,
       "d",
       18446744073709551615ull,
       {}},
      // A later repeat wins.
      {{"--seed", "1", "--seed", "0"}, false, AdsChoice::Test, ServicesChoice::Local, {}, 0, {}},
  };
  for (const Accepted& c : cases) {
    SCOPED_TRACE(joined(c.args));
    const ParsedOptions p = app::parse_options(c.args);
    // A refused line ends the whole test here, so the rows after it are not tried.
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.options.headless, c.headless);
    EXPECT_EQ(p.options.ads, c.ads);
    EXPECT_EQ(p.options.services, c.services);
    EXPECT_EQ(p.options.data_dir, c.data_dir);
    // Optionals are compared whole: the row that repeats --seed expects a present 0, and an absent
    // seed would not equal it.
    EXPECT_EQ(p.options.seed, c.seed);
    // Presence must agree before the parts are read, because reading through an empty optional is
    // undefined. The assertion stops the test first if just one side has a date.
    ASSERT_EQ(p.options.date.has_value(), c.date.has_value());
    if (c.date) {
      EXPECT_EQ(p.options.date->year, c.date->year);
      EXPECT_EQ(p.options.date->month, c.date->month);
      EXPECT_EQ(p.options.date->day, c.date->day);
    }
    EXPECT_FALSE(p.options.help);
    EXPECT_FALSE(p.options.autoplay);
  }
}

// The count after --autoplay may be left out, so the parser has to look at the next word. In
// "--autoplay --headless" that word stays an option of its own: the turns are empty and headless
// is true. In "--autoplay 30 --headless" the 30 is taken as the count.
TEST(Options, FlagsAndTheOptionalAutoplayCount) {
  struct Case {
    std::vector<std::string> args;
    bool help, version, autoplay;
    // Stays empty when no count is given, even though autoplay itself is true.
    std::optional<int> turns;
    bool headless;
  };
  const std::vector<Case> cases = {
      {{"--help"}, true, false, false, {}, false},
      {{"-h"}, true, false, false, {}, false},
      {{"--version"}, false, true, false, {}, false},
      {{"--autoplay"}, false, false, true, {}, false},
      {{"--autoplay", "--headless"}, false, false, true, {}, true},
      {{"--autoplay", "30", "--headless"}, false, false, true, 30, true},
      {{"--autoplay=7"}, false, false, true, 7, false},
      {{"--autoplay", "--frame-stats"}, false, false, true, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(joined(c.args));
    const ParsedOptions p = app::parse_options(c.args);
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.options.help, c.help);
    EXPECT_EQ(p.options.version, c.version);
    EXPECT_EQ(p.options.autoplay, c.autoplay);
    EXPECT_EQ(p.options.autoplay_turns, c.turns);
    EXPECT_EQ(p.options.headless, c.headless);
    // The expectation comes from the words themselves instead of a column, so a new row with
    // --frame-stats needs no extra field.
    EXPECT_EQ(p.options.frame_stats, joined(c.args).find("--frame-stats") != std::string::npos);
  }
}

// The two rows put --verbose after and before its partner, so the check that it has one can't
// depend on the order.
TEST(Options, VerboseAddsToHelpOrVersion) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--version", "--verbose"}, {"--verbose", "-h"}}) {
    SCOPED_TRACE(joined(args));
    const ParsedOptions p = app::parse_options(args);
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_TRUE(p.options.verbose);
  }
  EXPECT_FALSE(app::parse_options({"--version"}).options.verbose);
}

TEST(Options, RefusedCommandLinesSayWhy) {
  struct Case {
    std::vector<std::string> args;
    // A piece of the message, looked for anywhere in the error, so the wording around it may
    // change freely.
    std::string says;
  };
  // Several rows sit just past a limit: 18446744073709551616 is 2^64, one more than a seed can
  // hold, and 99999 is above 65535, the highest port. "--data-dir --headless" lacks a value
  // because the next word is an option, whereas the -3 after --seed is taken as the value and then
  // refused as a number.
  const std::vector<Case> cases = {
      {{"--fullscreen"}, "unknown option --fullscreen"},
      {{"headless"}, "unknown option headless"},
      {{"--seed"}, "--seed needs a value"},
      {{"--data-dir", "--headless"}, "--data-dir needs a value"},
      {{"--data-dir="}, "--data-dir needs a folder"},
      {{"--seed", "-3"}, "--seed needs a whole number"},
      {{"--seed", "12abc"}, "--seed needs a whole number"},
      {{"--seed", "18446744073709551616"}, "--seed needs a whole number"},
      {{"--date", "2023-02-29"}, "--date needs a real date"},
      {{"--date", "2024-13-01"}, "--date needs a real date"},
      {{"--date", "2024-4-1"}, "--date needs a real date"},
      {{"--date", "2024-04-31"}, "--date needs a real date"},
      {{"--date", "today"}, "--date needs a real date"},
      {{"--ads", "real"}, "--ads is one of scripted, test, none"},
      {{"--services", "online"}, "--services is one of scripted, local, none"},
      {{"--services", "online=ftp://127.0.0.1"}, "--services online= needs a server"},
      {{"--services", "online=http://127.0.0.1:99999"}, "--services online= needs a server"},
      {{"--services", "online=http://127.0.0.1:80/api"}, "--services online= needs a server"},
      {{"--services", "online=http://"}, "--services online= needs a server"},
      // The token would cross the network in the clear.
      {{"--services", "online=http://scores.example"}, "needs https:// for a server beyond"},
      {{"--headless", "--services", "online=http://127.0.0.1:8000"}, "it needs the window"},
      {{"--autoplay", "0"}, "--autoplay takes a number of turns"},
      {{"--autoplay", "many"}, "--autoplay takes a number of turns"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--verbose=1", "--version"}, "--verbose takes no value"},
      // Verbose only says more about what the program shows of itself.
      {{"--verbose"}, "--verbose goes with --help or --version"},
      {{"--headless", "--verbose"}, "--verbose goes with --help or --version"},
      {{"--size", "390"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "390x"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "0x844"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "390x-844"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "9000x844"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "390X844"}, "--size needs WIDTHxHEIGHT"},
      {{"--frame-stats=1"}, "--frame-stats takes no value"},
      {{"--renderer", "vulkan"}, "--renderer is one of auto, gpu, software"},
      {{"--headless", "--renderer=software"}, "--renderer picks the window's renderer"},
      {{"--headless", "--frame-stats"}, "--frame-stats counts the window's frames"},
      // The scripted services only answer driver commands.
      {{"--ads", "scripted"}, "--ads scripted needs --headless"},
      {{"--services", "scripted"}, "--services scripted needs --headless"},
      // The first fault is the one reported.
      {{"--seed", "x", "--bogus"}, "--seed needs a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(joined(c.args));
    const ParsedOptions p = app::parse_options(c.args);
    // These checks don't stop the loop, so one run shows every row that fails.
    EXPECT_FALSE(p.ok());
    EXPECT_NE(p.error.find(c.says), std::string::npos) << p.error;
  }
}

TEST(Options, OnlineServicesTakeTheServersAddress) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"online=http://127.0.0.1:8000/", "http://127.0.0.1:8000"},
      {"online=http://localhost", "http://localhost"},
      {"online=https://scores.example:8443", "https://scores.example:8443"},
  };
  for (const auto& [arg, url] : cases) {
    SCOPED_TRACE(arg);
    const ParsedOptions p = app::parse_options({"--services", arg});
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.options.services, ServicesChoice::Online);
    EXPECT_EQ(p.options.services_url, url);
  }
}

TEST(Options, TheSizeIsWidthThenHeightAndAbsentByDefault) {
  EXPECT_FALSE(app::parse_options({"--headless"}).options.size.has_value());
  const ParsedOptions p = app::parse_options({"--headless", "--size", "390x844"});
  ASSERT_TRUE(p.ok()) << p.error;
  // The two numbers differ, so a swapped width and height would fail.
  EXPECT_EQ(p.options.size, (std::pair{390, 844}));
  EXPECT_EQ(app::parse_options({"--size=8192x1"}).options.size, (std::pair{8192, 1}));
}

// With --headless alone the renderer still reads Auto, although choosing one there is refused.
TEST(Options, TheWindowsRendererIsAutoUnlessChosen) {
  const std::vector<std::pair<std::vector<std::string>, app::RendererChoice>> cases = {
      {{}, app::RendererChoice::Auto},
      {{"--renderer", "auto"}, app::RendererChoice::Auto},
      {{"--renderer", "gpu"}, app::RendererChoice::Gpu},
      {{"--renderer=software"}, app::RendererChoice::Software},
      {{"--headless"}, app::RendererChoice::Auto},
  };
  for (const auto& [args, renderer] : cases) {
    SCOPED_TRACE(joined(args));
    const ParsedOptions p = app::parse_options(args);
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.options.renderer, renderer);
  }
}

// The February rows follow the leap year rule: 2000 divides by 400 and has a 29th, 1900 divides by
// 100 but not by 400 and has none. Year, month and day zero are refused too. "+025-01-01" has the
// right length, but a sign is no digit of a year.
TEST(Options, DatesFollowTheCalendar) {
  struct Case {
    const char* text;
    bool real;
  };
  const std::vector<Case> cases = {
      {"2000-02-29", true},  {"1900-02-29", false},  {"2024-02-29", true},  {"2023-02-28", true},
      {"2025-12-31", true},  {"2025-11-31", false},  {"2025-00-10", false}, {"2025-01-00", false},
      {"0000-01-01", false}, {"2025-01-01x", false}, {"2025/01/01", false}, {"+025-01-01", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app::parse_date(c.text).has_value(), c.real) << c.text;
  }
}
