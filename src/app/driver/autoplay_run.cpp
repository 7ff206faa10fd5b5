// The autoplayer's run: its pacing headless and in the window, its presses,
// the chores between turns and the summary.
#include <algorithm>

#include "app/driver/autoplay.h"
#include "data/catalogue.h"

namespace app {

namespace {

// A day passes for the daily gift every this many turns.
constexpr std::int64_t kTurnsPerDay = 1000;
constexpr double kSignInSucceeds = 0.8;
// A watching player's pace in the window.
constexpr double kDemoActMin = 0.45;
constexpr double kDemoActMax = 0.9;
constexpr double kDemoLook = 0.25;

platform::Date next_day(platform::Date d) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  const int last = d.month == 2 && leap ? 29 : kDays[d.month - 1];
  if (++d.day <= last) return d;
  d.day = 1;
  if (++d.month <= 12) return d;
  d.month = 1;
  ++d.year;
  return d;
}

}  // namespace

Autoplayer::Autoplayer(shell::App& app, std::uint64_t seed, AutoplayServices services)
    : app_(app),
      sv_(services),
      view_(app),
      watch_(app, view_, services.storage, services.ads),
      rng_(seed) {}

Autoplayer::~Autoplayer() {
  app_.scene().clock().cancel_owner(this);
}

bool Autoplayer::press(scene::Node* button) {
  if (button == nullptr) return false;
  // Told before the press: a restart discards the screen and its nodes.
  const PressKind kind{
      button == view_.get(HomeView::Undo),
      button == view_.get(HomeView::Restart) || button == view_.get(HomeView::RestartYes)};
  watch_.note("press " + button->path());
  const bool done = app_.press(button);
  watch_.look(done ? kind : PressKind{});
  return done;
}

void Autoplayer::advance(double seconds) {
  double left = std::max(0.0, seconds);
  do {
    const double dt = std::min(left, scene::Clock::kFrame);
    app_.advance(dt);
    left -= dt;
    watch_.look();
    if (watch_.tally.turns != turns_seen_) after_turn_end();
  } while (left > 1e-9);
}

void Autoplayer::step() {
  decide();
  advance(scene::Clock::kFrame);
}

bool Autoplayer::play_turns(std::int64_t turns) {
  const std::int64_t target = watch_.tally.turns + turns;
  last_turn_at_ = app_.scene().clock().now();
  while (watch_.tally.turns < target) {
    step();
    if (app_.scene().clock().now() - last_turn_at_ > kStallSeconds) {
      stalled_ = true;
      return false;
    }
  }
  return true;
}

void Autoplayer::after_turn_end() {
  turns_seen_ = watch_.tally.turns;
  last_turn_at_ = app_.scene().clock().now();
  if (sv_.recorder != nullptr) {
    sv_.recorder->take_sounds();
    sv_.recorder->take_calls();
    sv_.recorder->take_log();
  }
  if (sv_.game_services != nullptr) {
    while (sv_.game_services->submission_pending()) sv_.game_services->submit_result(true);
    if (sv_.game_services->sign_in_pending())
      sv_.game_services->sign_in_result(chance(kSignInSucceeds));
  }
  if (sv_.calendar != nullptr && turns_seen_ % kTurnsPerDay == 0)
    sv_.calendar->set(next_day(sv_.calendar->today()));
}

void Autoplayer::start_demo(std::int64_t turns) {
  demo_until_ = turns > 0 ? watch_.tally.turns + turns : 0;
  scene::Clock& clock = app_.scene().clock();
  clock.every_frame(
      this,
      [this](double) {
        watch_.look();
        if (watch_.tally.turns != turns_seen_) after_turn_end();
      },
      [] { return false; });
  clock.after(kDemoActMax, this, [this] { demo_step(); });
}

void Autoplayer::demo_step() {
  if (demo_until_ > 0 && watch_.tally.turns >= demo_until_) return;
  const double pause =
      decide() ? std::uniform_real_distribution<double>(kDemoActMin, kDemoActMax)(rng_) : kDemoLook;
  app_.scene().clock().after(pause, this, [this] { demo_step(); });
}

nlohmann::ordered_json Autoplayer::summary(double wall_seconds) const {
  const Tally& t = watch_.tally;
  nlohmann::ordered_json j;
  j["turns"] = t.turns;
  j["games"] = t.games;
  j["merges"] = t.merges;
  j["highest"] = {{"id", t.highest}, {"label", data::Dict_numbers().label(t.highest)}};
  j["diamonds"] = {{"earned", t.diamonds_earned}, {"spent", t.diamonds_spent}};
  j["tools"] = {{"hammer", t.hammers}, {"swap", t.swaps}, {"undo", t.undos}};
  j["videos"] = t.videos;
  j["continues"] = t.continues;
  j["gifts"] = t.gifts;
  j["virtual_seconds"] = app_.scene().clock().now();
  j["wall_seconds"] = wall_seconds;
  j["stalled"] = stalled_;
  j["invariants"] = {{"broken", watch_.invariants.broken()},
                     {"failures", watch_.invariants.failures()}};
  return j;
}

}  // namespace app
