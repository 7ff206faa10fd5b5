/*
 * Turns command-line arguments into Options or one error message, and holds the parsers for dates,
 * clock times and server addresses. Parser walks the arguments once: step() takes an option with
 * its value, and finish() then fills defaults and refuses combinations that clash. Any failure
 * goes into error_, which stops the walk and skips finish(). The small parsers report bad input as
 * an empty optional, and the Parser methods turn that into a message.
 */
#include "app/driver/options.h"

#include <charconv>
#include <map>

namespace app {

namespace {

// Stricter than from_chars, which would take a minus sign for a signed type: "-5", "+5", " 5" and
// the empty text are all refused here.
bool digits_only(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

template <class Number>
std::optional<Number> parse_number(const std::string& text) {
  if (!digits_only(text)) return std::nullopt;
  Number value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for the type sets ec and is refused, not wrapped: 18446744073709551616 is
  // one past what a 64-bit seed holds. Leading zeros are accepted, so "007" gives 7.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Century years need to divide by 400: 2000 is a leap year and 1900 is not, while 2024 passes by
// the first test.
bool leap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month indexes the table directly, so callers must have checked that it is from 1 to 12.
  return month == 2 && leap(year) ? 29 : kDays[month - 1];
}

template <class Choice>
std::optional<Choice> parse_choice(const std::string& text,
                                   const std::map<std::string, Choice>& choices) {
  // The match is exact, including case: "GPU" is not "gpu".
  auto it = choices.find(text);
  if (it == choices.end()) return std::nullopt;
  return it->second;
}

const std::map<std::string, AdsChoice> kAdsChoices = {
    {"scripted", AdsChoice::Scripted}, {"test", AdsChoice::Test}, {"none", AdsChoice::None}};
// Online is absent because it carries an address; services() catches its prefix before looking
// here.
const std::map<std::string, ServicesChoice> kServicesChoices = {
    {"scripted", ServicesChoice::Scripted},
    {"local", ServicesChoice::Local},
    {"none", ServicesChoice::None}};

const std::map<std::string, RendererChoice> kRendererChoices = {
    {"auto", RendererChoice::Auto},
    {"gpu", RendererChoice::Gpu},
    {"software", RendererChoice::Software}};

constexpr const char* kOnline = "online=";

// A screen side larger than any display, and a PNG still quick to write.
constexpr int kMaxSide = 8192;

// Walks the arguments, taking values for the options that have them.
class Parser {
 public:
  // Only a reference is kept, so the argument vector must outlive the parser.
  explicit Parser(const std::vector<std::string>& args) : args_(args) {}

  ParsedOptions run() {
    ParsedOptions out;
    while (next_ < args_.size() && error_.empty()) step(out.options);
    // finish() needs the whole line read, since defaults and clashes depend on --headless, which
    // may come last.
    if (error_.empty()) finish(out.options);
    out.error = error_;
    return out;
  }

 private:
  void step(Options& o) {
    std::string name = args_[next_++];
    std::optional<std::string> inline_value;
    if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inline_value = name.substr(eq + 1);
      name.resize(eq);
    }
    const auto flag = [&](bool& field) {
      // "--headless=1" is refused, not read as true.
      if (inline_value) return fail(name + " takes no value");
      field = true;
    };
    if (name == "--headless") return flag(o.headless);
    if (name == "--help" || name == "-h") return flag(o.help);
    if (name == "--version") return flag(o.version);
    if (name == "--verbose") return flag(o.verbose);
    if (name == "--autoplay") return autoplay(o, inline_value);
    if (name == "--frame-stats") return flag(o.frame_stats);
    if (name == "--game-draws") return flag(o.game_draws);

    // An unknown name is refused before a value is taken, so the message names the option itself.
    // A new option with a value must be added both here and to the dispatch below.
    if (name != "--data-dir" && name != "--seed" && name != "--date" && name != "--ads" &&
        name != "--services" && name != "--size" && name != "--renderer") {
      return fail("unknown option " + name);
    }
    if (!inline_value) {
      // "--seed --headless" lacks its value rather than seeding with an option.
      if (next_ >= args_.size() || args_[next_].rfind("--", 0) == 0) {
        return fail(name + " needs a value");
      }
      // Taking the value moves next_ past it, so the next step() starts at the following option. A
      // value such as "-5" gets this far and is left to the option's own parser to judge.
      inline_value = args_[next_++];
    }
    const std::string& v = *inline_value;
    if (name == "--data-dir") return data_dir(o, v);
    if (name == "--seed") return seed(o, v);
    if (name == "--date") return date(o, v);
    if (name == "--ads") return ads(v);
    if (name == "--size") return size(o, v);
    if (name == "--renderer") return renderer(v);
    // The name check above leaves only --services by this point.
    services(o, v);
  }

  void data_dir(Options& o, const std::string& v) {
    if (v.empty()) return fail("--data-dir needs a folder");
    o.data_dir = v;
  }
  void seed(Options& o, const std::string& v) {
    o.seed = parse_number<std::uint64_t>(v);
    if (!o.seed)
      fail("--seed needs a whole number from 0 to 18446744073709551615, not '" + v + "'");
  }
  void date(Options& o, const std::string& v) {
    o.date = parse_date(v);
    if (!o.date) fail("--date needs a real date as YYYY-MM-DD, not '" + v + "'");
  }
  void size(Options& o, const std::string& v) {
    const std::size_t x = v.find('x');
    // For "540x960" the split gives 540 and 960. Without an 'x' both sides stay empty, and in
    // "540x960x2" the second part "960x2" is not all digits, so both are refused.
    const auto w = x == std::string::npos ? std::nullopt : parse_number<int>(v.substr(0, x));
    const auto h = x == std::string::npos ? std::nullopt : parse_number<int>(v.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > kMaxSide || *h > kMaxSide)
      return fail("--size needs WIDTHxHEIGHT in pixels from 1 to 8192, not '" + v + "'");
    o.size = std::pair{*w, *h};
  }
  void ads(const std::string& v) {
    ads_ = parse_choice(v, kAdsChoices);
    if (!ads_) fail("--ads is one of scripted, test, none; not '" + v + "'");
  }
  void renderer(const std::string& v) {
    renderer_ = parse_choice(v, kRendererChoices);
    if (!renderer_) fail("--renderer is one of auto, gpu, software; not '" + v + "'");
  }
  void services(Options& o, const std::string& v) {
    if (v.rfind(kOnline, 0) == 0) return online(o, v.substr(std::string(kOnline).size()));
    services_ = parse_choice(v, kServicesChoices);
    if (!services_)
      fail("--services is one of scripted, local, none or online=URL; not '" + v + "'");
  }
  void online(Options& o, const std::string& url) {
    // Three answers are told apart: empty for a malformed address, otherwise true or false for
    // loopback. The address is known to be non-empty after this check, which url.back() below
    // relies on.
    const std::optional<bool> loopback = server_url_is_loopback(url);
    if (!loopback) {
      return fail(
          "--services online= needs a server as http://HOST[:PORT] or https://HOST[:PORT], not '" +
          url + "'");
    }
    // The player's token goes with every score: in the clear only on this machine.
    if (!*loopback && url.rfind("http://", 0) == 0)
      return fail("--services online= needs https:// for a server beyond this machine");
    services_ = ServicesChoice::Online;
    o.services_url = url.back() == '/' ? url.substr(0, url.size() - 1) : url;
  }

  // The turn count is optional: a following argument that is not an option is it.
  void autoplay(Options& o, std::optional<std::string> value) {
    o.autoplay = true;
    // A single dash is enough to rule an argument out here, unlike for the other options, so in
    // "--autoplay -h" the -h is still read as help. Any other word is taken as the count:
    // "--autoplay fast" fails as a bad number.
    if (!value && next_ < args_.size() && args_[next_].rfind("-", 0) != 0) value = args_[next_++];
    if (!value) return;
    o.autoplay_turns = parse_number<int>(*value);
    if (!o.autoplay_turns || *o.autoplay_turns < 1) {
      fail("--autoplay takes a number of turns from 1, not '" + *value + "'");
    }
  }

  void finish(Options& o) {
    if (o.verbose && !o.help && !o.version) return fail("--verbose goes with --help or --version");
    // The default follows the mode: scripted adverts when headless, test adverts in the window.
    // The services below follow the same pattern with local for the window.
    o.ads = ads_.value_or(o.headless ? AdsChoice::Scripted : AdsChoice::Test);
    o.services = services_.value_or(o.headless ? ServicesChoice::Scripted : ServicesChoice::Local);
    // The window's defaults are never scripted, so these two refusals arise only from an explicit
    // choice.
    if (!o.headless && o.ads == AdsChoice::Scripted) fail("--ads scripted needs --headless");
    if (!o.headless && o.services == ServicesChoice::Scripted) {
      fail("--services scripted needs --headless");
    }
    if (o.headless && o.services == ServicesChoice::Online)
      fail("--services online answers in real time: it needs the window, not --headless");
    if (o.headless && o.frame_stats)
      fail("--frame-stats counts the window's frames, not --headless");
    o.renderer = renderer_.value_or(RendererChoice::Auto);
    // Tests the raw choice, since o.renderer already holds a default: "--headless --renderer auto"
    // is refused too.
    if (o.headless && renderer_) fail("--renderer picks the window's renderer, not --headless's");
    if (!o.headless && o.game_draws)
      fail("--game-draws is for --headless: the window always has them");
  }

  void fail(const std::string& message) {
    // The first message wins. finish() can find several clashes in one pass, and later ones must
    // not replace it.
    if (error_.empty()) error_ = message;
  }

  const std::vector<std::string>& args_;
  std::size_t next_ = 0;
  std::string error_;
  // These stay empty until their option is given, which lets finish() tell a default from an
  // explicit choice. A repeated option overwrites the earlier one.
  std::optional<AdsChoice> ads_;
  std::optional<ServicesChoice> services_;
  std::optional<RendererChoice> renderer_;
};

}  // namespace

std::optional<bool> server_url_is_loopback(const std::string& url) {
  std::string rest;
  // The scheme must be in lower case. With neither scheme, rest stays empty and the address is
  // refused below as having no host.
  for (const char* scheme : {"http://", "https://"})
    if (url.rfind(scheme, 0) == 0) rest = url.substr(std::string(scheme).size());
  // Only one slash is removed; a second one or a path stays in the text and fails the port or host
  // check.
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  std::string host = rest;
  std::string port;
  // A colon promises a port: "localhost:" has an empty one and is refused, as are 0 and 65536.
  if (const std::size_t colon = rest.rfind(':'); colon != std::string::npos) {
    host = rest.substr(0, colon);
    port = rest.substr(colon + 1);
    const auto number = parse_number<int>(port);
    if (!number || *number < 1 || *number > 65535) return std::nullopt;
  }
  if (host.empty()) return std::nullopt;
  for (const char c : host) {
    // Letters, digits, dots and hyphens only, so user names with '@', paths and bracketed IPv6
    // addresses do not pass.
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-';
    if (!plain) return std::nullopt;
  }
  return host == "localhost" || host.rfind("127.", 0) == 0;
}

ParsedOptions parse_options(const std::vector<std::string>& args) {
  return Parser(args).run();
}

std::optional<platform::Date> parse_date(const std::string& text) {
  // The fixed length and dash positions keep the substr calls below in range and force leading
  // zeros: "2024-2-9" is refused.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = parse_number<int>(text.substr(0, 4));
  const auto month = parse_number<int>(text.substr(5, 2));
  const auto day = parse_number<int>(text.substr(8, 2));
  // The month must be checked before days_in_month() uses it as an index.
  if (!year || !month || !day || *year < 1 || *month < 1 || *month > 12) return std::nullopt;
  // "2024-02-29" passes, while "2023-02-29" is refused because that February has 28 days.
  if (*day < 1 || *day > days_in_month(*year, *month)) return std::nullopt;
  return platform::Date{*year, *month, *day};
}

std::optional<platform::ClockTime> parse_clock_time(const std::string& text) {
  // As with dates, the shape is fixed: "7:05:00" is one character short. Seconds stop at 59, so
  // "23:59:60" is refused.
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  const auto hour = parse_number<int>(text.substr(0, 2));
  const auto minute = parse_number<int>(text.substr(3, 2));
  const auto second = parse_number<int>(text.substr(6, 2));
  if (!hour || !minute || !second || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59 ||
      *second < 0 || *second > 59)
    return std::nullopt;
  return platform::ClockTime{*hour, *minute, *second};
}

// The text is written out by hand and not built from the tables above, so a changed option, choice
// or limit must be changed here too.
std::string usage() {
  return "Usage: blockrise [options]\n"
         "\n"
         "Without options the game opens its window.\n"
         "\n"
         "  --headless            no window: read driver commands on stdin, answer JSON on stdout\n"
         "  --data-dir DIR        keep the save (DIR/mn6.json) in DIR\n"
         "  --seed N              seed the random source with N (default: from the clock)\n"
         "  --date YYYY-MM-DD     fix the calendar at this date (default: today)\n"
         "  --ads MODE            adverts: scripted, test or none\n"
         "                        (default: scripted headless, test in the window)\n"
         "  --services MODE       game services: scripted, local, online=URL or none\n"
         "                        (default: scripted headless, local in the window);\n"
         "                        online=http://127.0.0.1:8000 uses the leaderboard server\n"
         "                        there (the window only; https:// beyond this machine)\n"
         "  --size WxH            the screen in pixels: headless screenshots (default\n"
         "                        540x960, the design's 576x1024 scaled) and the first window\n"
         "  --autoplay [TURNS]    let the game play itself: a demo in the window, or with\n"
         "                        --headless TURNS turns in virtual time and a JSON summary\n"
         "                        (its save stays in memory unless --data-dir is given)\n"
         "  --frame-stats         in the window: print the frames drawn so far, once a second,\n"
         "                        as JSON on stdout\n"
         "  --renderer MODE       the window's drawing: auto, gpu or software (default: auto,\n"
         "                        the software one where OpenGL is itself drawn in software)\n"
         "  --game-draws          headless: draw the next blocks from each game's seed, as\n"
         "                        the window and the page do, not from the scripted source\n"
         "  --help                show this text\n"
         "  --version             show the version\n"
         "  --verbose             with --help or --version: also name the folder the\n"
         "                        pictures are read from\n";
}

}  // namespace app
