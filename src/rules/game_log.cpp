#include "rules/game_log.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>

#include "data/count_ceiling.h"

namespace rules {

namespace {

using Kind = Event::Kind;
using nlohmann::json;

struct Shape {
  Kind kind;
  const char* name;
  int numbers;  // how many int arguments follow the name
};

// The names are the file format, so renaming one makes stored logs unreadable. Popup and Video
// have 0 numbers because their arguments are written as words and handled apart.
constexpr std::array<Shape, 12> kShapes{{{Kind::Tutorial, "tutorial", 0},
                                         {Kind::Shoot, "shoot", 1},
                                         {Kind::Smash, "smash", 2},
                                         {Kind::Swap, "swap", 4},
                                         {Kind::Undo, "undo", 0},
                                         {Kind::Continue, "continue", 0},
                                         {Kind::Remove, "remove", 0},
                                         {Kind::Popup, "popup", 0},
                                         {Kind::PlayAd, "playad", 0},
                                         {Kind::AdBreak, "adbreak", 0},
                                         {Kind::Video, "video", 0},
                                         {Kind::Gift, "gift", 1}}};

// A word's position is the number kept in the event. The flows and outcomes must therefore stay in
// the order of VideoFor and VideoOutcome, which are cast to and from these positions.
constexpr std::array<const char*, 2> kPopupChoices{"take", "video"};
constexpr std::array<const char*, 3> kVideoFlows{"playad", "adbreak", "popup"};
constexpr std::array<const char*, 3> kVideoOutcomes{"rewarded", "closed", "failed"};

// Ticket strings are the server's; anything longer is not one.
constexpr std::size_t kMaxTicket = 512;

const Shape& shape_of(Kind kind) {
  for (const Shape& s : kShapes)
    if (s.kind == kind) return s;
  // Every Kind has a row above, so this is reached only by a value outside the enum.
  return kShapes[0];
}

template <std::size_t N>
std::optional<int> word_index(const json& j, const std::array<const char*, N>& words) {
  if (!j.is_string()) return std::nullopt;
  const std::string& s = j.get_ref<const std::string&>();
  for (std::size_t i = 0; i < N; ++i)
    if (s == words[i]) return static_cast<int>(i);
  return std::nullopt;
}

// Reads one line's array, for example ["swap",1,2,3,4] into a=1, b=2, c=3, d=4. A line that was
// not valid JSON arrives as a discarded value, fails the array test and is refused like any other.
std::optional<Event> read_event(const json& j) {
  if (!j.is_array() || j.empty() || !j[0].is_string()) return std::nullopt;
  const std::string& name = j[0].get_ref<const std::string&>();
  for (const Shape& s : kShapes) {
    if (name != s.name) continue;
    Event e;
    e.kind = s.kind;
    if (s.kind == Kind::Popup) {
      // The size is checked before j[1] is read, since indexing a const array past its end is
      // undefined.
      if (j.size() != 2) return std::nullopt;
      const auto choice = word_index(j[1], kPopupChoices);
      if (!choice) return std::nullopt;
      e.a = *choice;
      return e;
    }
    if (s.kind == Kind::Video) {
      if (j.size() != 3) return std::nullopt;
      const auto flow = word_index(j[1], kVideoFlows);
      const auto outcome = word_index(j[2], kVideoOutcomes);
      if (!flow || !outcome) return std::nullopt;
      e.a = *flow;
      e.b = *outcome;
      return e;
    }
    const auto numbers = static_cast<std::size_t>(s.numbers);
    if (j.size() != 1 + numbers) return std::nullopt;
    // The arguments fill a, b, c and d in order; those an event does not use stay 0, which keeps
    // comparing events meaningful.
    std::array<int*, 4> args{&e.a, &e.b, &e.c, &e.d};
    for (std::size_t i = 0; i < numbers; ++i) {
      const json& v = j[1 + i];
      if (!v.is_number_integer()) return std::nullopt;
      const auto n = v.get<std::int64_t>();
      // The range is tested in 64 bits, before the cast to int could cut a large number down to a
      // plausible one.
      if (n < 0 || n > 1000) return std::nullopt;
      *args[i] = static_cast<int>(n);
    }
    return e;
  }
  return std::nullopt;
}

// Leading zeros are kept because read_header wants exactly 16 digits: 255 becomes
// 00000000000000ff. The 17th char holds the terminating zero.
std::string seed_hex(std::uint64_t seed) {
  std::array<char, 17> hex{};
  std::snprintf(hex.data(), hex.size(), "%016" PRIx64, seed);
  return hex.data();
}

// The header's members, or why line 1 is not a header this game reads.
std::optional<std::string> read_header(const json& j, GameLog& log) {
  // Members are stored in `log` as they pass, so after a refusal it may be half filled; parse_log
  // then drops it.
  if (!j.is_object() || !j.contains("blockrise_log")) return "not a game log header";
  const json& version = j["blockrise_log"];
  if (!version.is_number_integer()) return "the log version is not a whole number";
  if (version.get<std::int64_t>() == 1)
    return "a version-1 log records outcomes, not choices, and is no longer read";
  if (version.get<std::int64_t>() != kLogVersion)
    return "log version " + version.dump() + " is not known";
  // Unknown members are refused, not skipped, so a new one must be added here as well as in
  // header_line.
  for (const auto& [key, value] : j.items())
    if (key != "blockrise_log" && key != "seed" && key != "balance" && key != "ticket" &&
        key != "daily")
      return "an unknown header member \"" + key + "\"";
  const auto seed = j.find("seed");
  if (seed == j.end() || !seed->is_string() || seed->get_ref<const std::string&>().size() != 16)
    return "the seed is not 16 hexadecimal digits";
  const std::string& hex = seed->get_ref<const std::string&>();
  const auto [rest, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), log.seed, 16);
  // from_chars stops quietly at the first character that is not a hexadecimal digit, so it must
  // also have reached the end.
  if (ec != std::errc() || rest != hex.data() + hex.size())
    return "the seed is not 16 hexadecimal digits";
  const auto balance = j.find("balance");
  if (balance == j.end() || !balance->is_number_integer() || balance->get<std::int64_t>() < 0 ||
      balance->get<std::int64_t>() > data::kCountCeiling)
    return "the starting balance is not a count of diamonds";
  log.balance = balance->get<std::int64_t>();
  if (const auto ticket = j.find("ticket"); ticket != j.end()) {
    if (!ticket->is_string() || ticket->get_ref<const std::string&>().size() > kMaxTicket)
      return "the ticket is not a string of the server's";
    log.ticket = ticket->get<std::string>();
  }
  if (const auto daily = j.find("daily"); daily != j.end()) {
    if (!daily->is_string() || !is_day(daily->get_ref<const std::string&>()))
      return "the daily run's day is not a date written YYYY-MM-DD";
    log.daily = daily->get<std::string>();
  }
  return std::nullopt;
}

}  // namespace

bool is_day(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  int parts[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8};
  const std::size_t sizes[3] = {4, 2, 2};
  for (int i = 0; i < 3; ++i) {
    const char* first = text.data() + starts[i];
    const char* last = first + sizes[i];
    // from_chars would take a minus sign, and "-001-01-01" has its dashes in the right places, so
    // the digits are checked first.
    if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) return false;
    std::from_chars(first, last, parts[i]);
  }
  // The calendar decides the rest: 2024-02-29 is a day, 2023-02-29 is not.
  return std::chrono::year_month_day(std::chrono::year(parts[0]),
                                     std::chrono::month(static_cast<unsigned>(parts[1])),
                                     std::chrono::day(static_cast<unsigned>(parts[2])))
      .ok();
}

std::string header_line(const GameLog& log) {
  json j = {{"blockrise_log", kLogVersion}, {"seed", seed_hex(log.seed)}, {"balance", log.balance}};
  // Ticket and day are left out when empty, and read_header leaves them empty when absent, so both
  // survive the round trip.
  if (!log.ticket.empty()) j["ticket"] = log.ticket;
  if (!log.daily.empty()) j["daily"] = log.daily;
  return j.dump() + "\n";
}

// A shot up lane 3 becomes ["shoot",3], and a popup choice of 1 becomes ["popup","video"]. A
// choice, flow or outcome with no word makes at() throw instead of writing a bad line.
std::string event_line(const Event& e) {
  const Shape& s = shape_of(e.kind);
  json j = json::array({s.name});
  if (e.kind == Kind::Popup) {
    j.push_back(kPopupChoices.at(static_cast<std::size_t>(e.a)));
  } else if (e.kind == Kind::Video) {
    j.push_back(kVideoFlows.at(static_cast<std::size_t>(e.a)));
    j.push_back(kVideoOutcomes.at(static_cast<std::size_t>(e.b)));
  } else {
    const std::array<int, 4> args{e.a, e.b, e.c, e.d};
    for (int i = 0; i < s.numbers; ++i) j.push_back(args[static_cast<std::size_t>(i)]);
  }
  return j.dump() + "\n";
}

std::string to_text(const GameLog& log) {
  std::string text = header_line(log);
  for (const Event& e : log.events) text += event_line(e);
  return text;
}

// "a\nb\nc" gives "a\nb\n", and text without a newline gives nothing. The result points into
// `text`, which must outlive it.
std::string_view whole_lines(std::string_view text) {
  const std::size_t end = text.rfind('\n');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

ParsedLog parse_log(std::string_view text) {
  ParsedLog out;
  GameLog log;
  std::size_t line_no = 0;
  std::size_t start = 0;
  auto refuse = [&out](std::size_t line, const std::string& why) {
    out.error = "line " + std::to_string(line) + ": " + why;
    return out;
  };
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without its newline is still read here; whole_lines is what drops one.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++line_no;
    // Blank lines after the header are skipped but still counted, so errors name the true line. A
    // blank first line goes on and is refused as a header.
    if (line.empty() && line_no > 1) continue;
    if (line.size() > kMaxLineBytes) return refuse(line_no, "a line too long for a game log");
    // With exceptions off, bad JSON gives a discarded value that both readers refuse.
    const json j = json::parse(line, nullptr, false);
    if (line_no == 1) {
      if (auto why = read_header(j, log)) return refuse(1, *why);
      continue;
    }
    std::optional<Event> e = read_event(j);
    if (!e) return refuse(line_no, "not an event");
    // Tested before adding, so a log of exactly kMaxEvents events is still accepted.
    if (log.events.size() == kMaxEvents) return refuse(line_no, "more events than a game plays");
    log.events.push_back(*e);
  }
  if (line_no == 0) {
    out.error = "an empty log";
    return out;
  }
  // The log is handed over only here, so a refused text leaves `out.log` empty.
  out.log = std::move(log);
  return out;
}

}  // namespace rules
