/*
 * Puts one game together from the browser's services and describes it to the page as JSON. The
 * constructor wires the session's own members into the app; after that state() reports the whole
 * game, node() a single node and buttons() what can be tapped. Reading the state also takes the
 * waiting log lines, so a second call does not repeat them.
 */
#include "web/session.h"

#include "app/driver/line_limit.h"
#include "data/globals.h"

namespace web {

Session::Session(const Options& options, platform::FileMirror& mirror, platform::System& system)
    : sound_(log_),
      storage_(platform::wall_clock_now, &mirror, "the browser's localStorage"),
      random_(options.seed),
      calendar_(options.date),
      test_ads_(log_),
      app_(platform::Services{
          sound_, storage_, log_, random_, calendar_, day_clock_,
          options.test_ads ? static_cast<platform::Ads&>(test_ads_) : absent_ads_, game_services_,
          system, true}),
      leaderboard_(app_, game_services_) {
  // The clock and the scene belong to the app, so the sound and the test adverts, built before it,
  // can be attached only here.
  sound_.attach(app_.scene().clock());
  test_ads_.attach(app_.scene());
}

nlohmann::json Session::state() {
  const data::Globals& g = app_.globals();
  nlohmann::json board = nlohmann::json::array();
  for (int lane = 1; lane <= 5; ++lane) {
    nlohmann::json column = nlohmann::json::array();
    // Lanes and rows count from 1 in block_at but from 0 in the JSON: lane 2, row 3 ends up at
    // board[1][2].
    for (int row = 1; row <= 7; ++row) column.push_back(data::block_at(g.LanesArray, lane, row));
    board.push_back(column);
  }
  return {{"ok", true},
          {"time", app_.scene().clock().now()},
          {"screen", app_.screen_name()},
          {"globals", data::globals_json(g)},
          {"fields", app_.screen_fields()},
          {"board", board},
          {"log", log_.take()}};
}

nlohmann::json Session::node(const std::string& path) const {
  if (path.size() > app::kMaxCommandLine) return {{"ok", false}, {"error", app::kLineTooLong}};
  const scene::Scene::Lookup found = app_.scene().lookup(path);
  if (found.node == nullptr) {
    nlohmann::json e = {{"ok", false}, {"error", found.error}};
    if (!found.candidates.empty()) e["candidates"] = found.candidates;
    return e;
  }
  const scene::Node& n = *found.node;
  const bool button = n.kind() == scene::NodeKind::Button;
  const scene::Rect box = n.world_rect();
  // A node that is no button has null for enabled, and one that is no label has null for text, so
  // neither is mistaken for a disabled button or an empty label.
  return {{"ok", true},
          {"path", n.path()},
          {"shown", n.shown()},
          {"enabled", button ? nlohmann::json(n.enabled) : nlohmann::json(nullptr)},
          {"text",
           n.kind() == scene::NodeKind::Label ? nlohmann::json(n.text) : nlohmann::json(nullptr)},
          {"x", box.x},
          {"y", box.y},
          {"w", box.w},
          {"h", box.h}};
}

namespace {

void reachable(scene::Scene& scene, const scene::Node& n, nlohmann::json& out) {
  // An invisible node ends the walk for its whole subtree, whereas a disabled button below still
  // has its children visited first.
  if (!n.visible) return;
  for (const auto& c : n.children()) reachable(scene, *c, out);
  if (n.kind() != scene::NodeKind::Button || !n.enabled) return;
  const scene::Rect hit = n.hit_rect();
  // A button whose centre answers to another node is left out, even if its edges are free.
  if (scene.hit(hit.centre()) != &n) return;
  out.push_back({{"path", n.path()}, {"x", hit.x}, {"y", hit.y}, {"w", hit.w}, {"h", hit.h}});
}

}  // namespace

nlohmann::json Session::buttons() {
  nlohmann::json out = nlohmann::json::array();
  reachable(app_.scene(), app_.scene().root(), out);
  return out;
}

bool valid_date(const platform::Date& d) {
  // The month must be checked before it indexes kDays.
  if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 1900 divides by 100 but not by 400, so 29 February 1900 is refused; 2000 divides by 400 and
  // its 29th passes.
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  return d.day <= kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
}

}  // namespace web
