#include "app/driver/driver.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>

#include "app/driver/line_limit.h"
#include "app/driver/line_reader.h"
#include "app/driver/options.h"
#include "data/globals.h"
#include "shell/screen.h"

namespace app {

namespace {

using nlohmann::json;

json error(const std::string& what) {
  return {{"ok", false}, {"error", what}};
}

json ok() {
  return {{"ok", true}};
}

std::string trim(const std::string& s) {
  const char* ws = " \t\r\n";
  std::size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return "";
  std::size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

bool parse_double(const std::string& s, double& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out);
}

bool parse_int(const std::string& s, long long& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return errno == 0 && end == s.c_str() + s.size();
}

json to_json(const std::vector<std::string>& v) {
  json a = json::array();
  for (const auto& s : v) a.push_back(s);
  return a;
}

json lookup_error(const scene::Scene::Lookup& found) {
  json e = error(found.error);
  if (!found.candidates.empty()) e["candidates"] = to_json(found.candidates);
  return e;
}

std::string line_of(const json& answer) {
  return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Virtual time per command is bounded so a typo cannot hang the driver.
constexpr double kMaxAdvance = 24 * 3600;

}  // namespace

std::string Driver::handle(const std::string& line) {
  if (line.size() > kMaxCommandLine) return line_of(error(kLineTooLong));
  json answer;
  try {
    answer = run(line);
  } catch (const std::exception& e) {
    answer = error(std::string("internal error: ") + e.what());
  }
  return line_of(answer);
}

void Driver::serve(std::istream& in, std::ostream& out) {
  std::string line;
  while (!finished_) {
    const LineRead read = read_line(in, line);
    if (read == LineRead::End) return;
    out << (read == LineRead::TooLong ? line_of(error(kLineTooLong)) : handle(line)) << '\n'
        << std::flush;
  }
}

json Driver::run(const std::string& raw) {
  const std::string line = trim(raw);
  if (line.empty()) return error("empty command");
  const std::size_t space = line.find(' ');
  const std::string cmd = line.substr(0, space);
  const std::string arg = space == std::string::npos ? "" : trim(line.substr(space + 1));

  if (cmd == "tap") {
    if (arg.empty()) return error("tap needs a node name");
    return tap(arg);
  }
  if (cmd == "finger") {
    if (arg.empty()) return error("finger needs a node name");
    return finger(arg);
  }
  if (cmd == "back" && arg.empty()) {
    app_.back();
    return ok();
  }
  if (cmd == "advance") {
    double s = 0;
    if (!parse_double(arg, s) || s < 0 || s > kMaxAdvance)
      return error("advance needs a number of seconds from 0 to 86400");
    app_.advance(s);
    return {{"ok", true}, {"time", app_.scene().clock().now()}};
  }
  if ((cmd == "hide" || cmd == "show") && arg.empty()) {
    app_.set_hidden(cmd == "hide");
    return ok();
  }
  if (cmd == "state" && arg.empty()) return state();
  if (cmd == "node") {
    if (arg.empty()) return error("node needs a node name");
    return node(arg);
  }
  if (cmd == "rand") {
    if (hooks_.random == nullptr) return error("random source is not scripted");
    std::istringstream in(arg);
    std::vector<long long> values;
    std::string word;
    while (in >> word) {
      long long v = 0;
      if (!parse_int(word, v) || v < 0 || v > 1'000'000'000)
        return error("rand needs whole numbers from 0 to 1000000000");
      values.push_back(v);
    }
    if (values.empty()) return error("rand needs at least one index");
    for (long long v : values) hooks_.random->queue(static_cast<int>(v));
    return ok();
  }
  if (cmd == "ad") return ads(arg);
  if (cmd == "gs") return game_services(arg);
  if (cmd == "date") {
    if (hooks_.calendar == nullptr) return error("calendar is not scripted");
    std::optional<platform::Date> d = parse_date(arg);
    if (!d) return error("date needs YYYY-MM-DD");
    hooks_.calendar->set(*d);
    return ok();
  }
  if (cmd == "time") {
    if (hooks_.day_clock == nullptr) return error("clock is not scripted");
    std::optional<platform::ClockTime> t = parse_clock_time(arg);
    if (!t) return error("time needs HH:MM:SS");
    hooks_.day_clock->set(*t);
    return ok();
  }
  if (cmd == "screenshot") {
    if (arg.size() < 5 || arg.substr(arg.size() - 4) != ".png")
      return error("screenshot needs a FILE.png");
    if (!hooks_.screenshot) return error("screenshots need the SDL build");
    std::string why;
    if (!hooks_.screenshot(app_.draw(), arg, why)) return error("screenshot failed: " + why);
    return ok();
  }
  if (cmd == "quit" && arg.empty()) {
    finished_ = true;
    return ok();
  }
  return error("unknown command");
}

scene::Node* Driver::button(const std::string& name, json& failure) {
  scene::Scene::Lookup found = app_.scene().lookup(name);
  if (found.node == nullptr) {
    failure = lookup_error(found);
    return nullptr;
  }
  if (found.node->kind() != scene::NodeKind::Button) {
    failure = error("not a button: " + name);
    return nullptr;
  }
  return found.node;
}

// Pressed by name, a button under a modal panel is still pressed, though no
// finger could reach it; the answer names what a finger would land on.
json Driver::tap(const std::string& name) {
  json failure;
  scene::Node* b = button(name, failure);
  if (b == nullptr) return failure;
  // Named before the press: it may discard the panel.
  const scene::Node* over = app_.scene().cover(*b);
  const std::string cover = over != nullptr ? over->name() : "";
  std::string why;
  json r = ok();
  if (!app_.press(b, &why)) {
    r["ignored"] = why;
  } else if (!cover.empty()) {
    r["covered"] = true;
    r["by"] = cover;
  }
  return r;
}

json Driver::finger(const std::string& name) {
  json failure;
  const scene::Node* b = button(name, failure);
  if (b == nullptr) return failure;
  const scene::Vec2 p = b->world_rect().centre();
  const scene::Node* top = app_.scene().hit(p);
  // Told before the tap: it may discard what it pressed.
  json r = {{"ok", true}, {"hit", top != nullptr ? json(top->path()) : json(nullptr)}};
  app_.tap(p);
  return r;
}

json Driver::node(const std::string& name) {
  scene::Scene::Lookup found = app_.scene().lookup(name);
  if (found.node == nullptr) return lookup_error(found);
  const scene::Node& n = *found.node;
  const bool button = n.kind() == scene::NodeKind::Button;
  const bool label = n.kind() == scene::NodeKind::Label;
  return {{"ok", true},
          {"path", n.path()},
          {"visible", n.visible},
          {"shown", n.shown()},
          {"enabled", button ? json(n.enabled) : json(nullptr)},
          {"pressed", button ? json(n.pressed) : json(nullptr)},
          {"text", label ? json(n.text) : json(nullptr)},
          {"x", n.pos.x},
          {"y", n.pos.y},
          {"scale", n.scale},
          {"alpha", n.tint.alpha()},
          {"z", n.z}};
}

json Driver::state() {
  const data::Globals& g = app_.globals();
  json board = json::array();
  for (int lane = 1; lane <= 5; ++lane) {
    json column = json::array();
    for (int row = 1; row <= 7; ++row) column.push_back(data::block_at(g.LanesArray, lane, row));
    board.push_back(column);
  }
  json s = {{"ok", true},
            {"time", app_.scene().clock().now()},
            {"screen", app_.screen_name()},
            {"globals", data::globals_json(g)},
            {"fields", app_.screen_fields()},
            {"board", board}};
  platform::Recorder* rec = hooks_.recorder;
  s["sounds"] = rec != nullptr ? to_json(rec->take_sounds()) : json::array();
  s["calls"] = rec != nullptr ? to_json(rec->take_calls()) : json::array();
  s["log"] = rec != nullptr ? to_json(rec->take_log()) : json::array();
  return s;
}

json Driver::ads(const std::string& what) {
  if (hooks_.ads == nullptr) return error("adverts are not scripted");
  bool acted = false;
  if (what == "load")
    acted = hooks_.ads->complete_load();
  else if (what == "fail")
    acted = hooks_.ads->fail_load();
  else if (what == "reward")
    acted = hooks_.ads->report_reward();
  else if (what == "close")
    acted = hooks_.ads->report_close();
  else
    return error("ad needs load, fail, reward or close");
  app_.advance(0);
  json r = ok();
  if (!acted)
    r["ignored"] = what == "load" || what == "fail" ? "no load pending" : "no video showing";
  return r;
}

json Driver::game_services(const std::string& what) {
  if (hooks_.game_services == nullptr) return error("game services are not scripted");
  bool acted = true;
  if (what == "signed in")
    hooks_.game_services->set_signed_in(true);
  else if (what == "signed out")
    hooks_.game_services->set_signed_in(false);
  else if (what == "signin ok")
    acted = hooks_.game_services->sign_in_result(true);
  else if (what == "signin fail")
    acted = hooks_.game_services->sign_in_result(false);
  else if (what == "submit ok")
    acted = hooks_.game_services->submit_result(true);
  else if (what == "submit fail")
    acted = hooks_.game_services->submit_result(false);
  else
    return error(
        "gs needs signed in, signed out, signin ok, signin fail, submit ok or submit fail");
  app_.advance(0);
  json r = ok();
  if (!acted) r["ignored"] = "nothing pending";
  return r;
}

}  // namespace app
