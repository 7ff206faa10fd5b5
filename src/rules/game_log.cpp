#include "rules/game_log.h"

#include <array>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>

namespace rules {

namespace {

using Kind = Event::Kind;
using nlohmann::json;

struct Shape {
  Kind kind;
  const char* name;
  int cells;  // how many int arguments follow the name
  bool amount;
};

constexpr std::array<Shape, 12> kShapes{{{Kind::Draw, "draw", 0, false},
                                         {Kind::Next, "next", 1, false},
                                         {Kind::Shoot, "shoot", 1, false},
                                         {Kind::Smash, "smash", 2, false},
                                         {Kind::Swap, "swap", 4, false},
                                         {Kind::Undo, "undo", 0, false},
                                         {Kind::Continue, "continue", 0, false},
                                         {Kind::Unlock, "unlock", 0, false},
                                         {Kind::Remove, "remove", 0, false},
                                         {Kind::Earn, "earn", 0, true},
                                         {Kind::Combo, "combo", 0, true},
                                         {Kind::Balance, "balance", 0, true}}};

const Shape& shape_of(Kind kind) {
  for (const Shape& s : kShapes)
    if (s.kind == kind) return s;
  return kShapes[0];
}

int* arg(Event& e, int i) {
  std::array<int*, 4> args{&e.a, &e.b, &e.c, &e.d};
  return args[static_cast<std::size_t>(i)];
}

std::array<int, 4> args_of(const Event& e) {
  return {e.a, e.b, e.c, e.d};
}

bool is_source(const std::string& s) {
  return s == "video" || s == "adbreak" || s == "popup" || s == "gift";
}

std::optional<Event> read_event(const json& j) {
  if (!j.is_array() || j.empty() || !j[0].is_string()) return std::nullopt;
  const std::string name = j[0].get<std::string>();
  for (const Shape& s : kShapes) {
    if (name != s.name) continue;
    Event e;
    e.kind = s.kind;
    std::size_t at = 1;
    if (s.kind == Kind::Earn) {
      if (j.size() < 2 || !j[1].is_string() || !is_source(j[1].get<std::string>()))
        return std::nullopt;
      e.source = j[1].get<std::string>();
      at = 2;
    }
    const std::size_t want = at + static_cast<std::size_t>(s.cells) + (s.amount ? 1 : 0);
    if (j.size() != want) return std::nullopt;
    for (int i = 0; i < s.cells; ++i) {
      const json& v = j[at++];
      if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 1000)
        return std::nullopt;
      *arg(e, i) = v.get<int>();
    }
    if (s.amount) {
      const json& v = j[at];
      if (!v.is_number_integer() || v.get<std::int64_t>() < 0) return std::nullopt;
      e.amount = v.get<std::int64_t>();
    }
    return e;
  }
  return std::nullopt;
}

}  // namespace

std::string header_line(std::uint64_t seed) {
  std::array<char, 17> hex{};
  std::snprintf(hex.data(), hex.size(), "%016" PRIx64, seed);
  return json{{"blockrise_log", 1}, {"seed", hex.data()}}.dump() + "\n";
}

std::string event_line(const Event& e) {
  const Shape& s = shape_of(e.kind);
  json j = json::array({s.name});
  if (e.kind == Kind::Earn) j.push_back(e.source);
  const std::array<int, 4> args = args_of(e);
  for (int i = 0; i < s.cells; ++i) j.push_back(args[static_cast<std::size_t>(i)]);
  if (s.amount) j.push_back(e.amount);
  return j.dump() + "\n";
}

std::string to_text(const GameLog& log) {
  std::string text = header_line(log.seed);
  for (const Event& e : log.events) text += event_line(e);
  return text;
}

ParsedLog parse_log(std::string_view text) {
  ParsedLog out;
  GameLog log;
  std::size_t line_no = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++line_no;
    if (line.empty()) continue;
    const json j = json::parse(line, nullptr, false);
    if (line_no == 1) {
      const bool header = j.is_object() && j.value("blockrise_log", 0) == 1 && j.contains("seed") &&
                          j["seed"].is_string() && j["seed"].get<std::string>().size() == 16;
      if (!header) {
        out.error = "line 1: not a game log header";
        return out;
      }
      const std::string hex = j["seed"].get<std::string>();
      const auto [rest, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), log.seed, 16);
      if (ec != std::errc() || rest != hex.data() + hex.size()) {
        out.error = "line 1: the seed is not hexadecimal";
        return out;
      }
      continue;
    }
    std::optional<Event> e = read_event(j);
    if (!e) {
      out.error = "line " + std::to_string(line_no) + ": not an event";
      return out;
    }
    if (log.events.size() == kMaxEvents) {
      out.error = "more than " + std::to_string(kMaxEvents) + " events";
      return out;
    }
    log.events.push_back(std::move(*e));
  }
  if (line_no == 0) {
    out.error = "an empty log";
    return out;
  }
  out.log = std::move(log);
  return out;
}

}  // namespace rules
