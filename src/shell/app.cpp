/*
 * Joins the scene, the services, the records and the current screen, and turns outside input into
 * scene changes. Taps, presses, the back key, time and a changed shape act on the scene and then
 * go through settle(), which clears discarded nodes, fits new ones and finds the hovered button
 * again. Screens are swapped through change_screen(), and while a daily run exists globals()
 * answers with that run's record instead of the main one.
 */
#include "shell/app.h"

#include "shell/daily_run.h"
#include "shell/home_screen.h"
#include "shell/screen.h"
#include "shell/splash_screen.h"

namespace shell {

App::App(platform::Services services)
    : services_(services),
      globals_(std::make_unique<data::Globals>()),
      game_data_(services_.storage, services_.log) {
  scene_.root().size = {kWidth, kHeight};
}

App::~App() {
  // Members declared after scene_ are destroyed before it, so the screen is dropped here, while
  // the records and runs it may refer to still exist.
  if (screen_ != nullptr) scene_.discard(screen_);
  scene_.flush();
}

void App::start() {
  change_screen(std::make_unique<SplashScreen>(*this));
  settle();
}

void App::change_screen(std::unique_ptr<Screen> next) {
  if (screen_ != nullptr) scene_.discard(screen_);
  screen_ = static_cast<Screen*>(scene_.root().add(std::move(next)));
  screen_->size = {kWidth, kHeight};
  screen_->start();
}

data::Globals& App::globals() {
  return daily_ ? daily_->globals() : *globals_;
}

bool App::play_daily() {
  daily_today_.update(true);
  std::optional<platform::DailySeed> seed = daily_today_.seed();
  // Checked before anything is replaced: without a seed the present screen and run stay as they
  // are.
  if (!seed) return false;
  retire_daily();
  daily_ = std::make_unique<DailyRun>(services_, *globals_, std::move(*seed));
  change_screen(std::make_unique<HomeScreen>(*this, *daily_));
  return true;
}

void App::leave_daily() {
  change_screen(std::make_unique<HomeScreen>(*this));
}

void App::retire_daily() {
  // The run is moved, not destroyed, because its discarded screen stays in the scene until the
  // next flush. Retiring another run frees the one held here before.
  if (daily_) retired_daily_ = std::move(daily_);
}

void App::settle() {
  scene_.flush();
  // Panels and popups are made at any time: each takes its place at once.
  scene_.root().fit_joined(shape_);
  // hovered_ is a raw pointer and the flush may have removed its node, so it is looked up afresh
  // from the pointer's position.
  hovered_ = hover_ ? scene_.hit(*hover_) : nullptr;
  panel_motion_.update();
  // An answer the services took while the game was elsewhere counts from about when it came.
  daily_today_.update();
}

void App::hover(std::optional<scene::Vec2> p) {
  const scene::Node* before = hovered_;
  hover_ = p;
  hovered_ = hover_ ? scene_.hit(*hover_) : nullptr;
  if (hovered_ != before) ++inputs_;
}

bool App::press_named(const std::string& name) {
  scene::Node* button = scene_.lookup(name).node;
  if (button == nullptr || button->kind() != scene::NodeKind::Button) return false;
  if (scene_.hit(button->world_rect().centre()) != button) return false;
  return press(button);
}

void App::tap(scene::Vec2 p) {
  ++inputs_;
  if (scene::Node* b = scene_.hit(p)) scene_.press(b);
  settle();
}

bool App::press(scene::Node* button, std::string* why) {
  ++inputs_;
  scene::Scene::Press r = scene_.press(button);
  if (!r.done && why != nullptr) *why = r.ignored;
  settle();
  return r.done;
}

void App::back() {
  ++inputs_;
  if (back_over_screens && back_over_screens()) {
    settle();
    return;
  }
  if (screen_ != nullptr) screen_->on_back();
  settle();
}

void App::advance(double seconds) {
  // Seconds passed in while hidden are dropped, not made up for later.
  if (hidden_) return;
  scene_.clock().advance(seconds);
  settle();
}

void App::set_shape(const scene::Shape& shape) {
  if (shape == shape_) return;
  shape_ = shape;
  scene_.root().size = {kWidth, shape.height};
  ++inputs_;
  scene_.root().fit(shape_);
  settle();
}

void App::set_hidden(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  services_.sound.set_paused(hidden);
  ++inputs_;
}

scene::DrawList App::draw() const {
  // A button as big as the screen (a "tap anywhere" layer) is no target to light.
  const scene::Node* lit = hovered_;
  if (lit != nullptr && lit->world_rect().w >= kWidth && lit->world_rect().h >= kHeight)
    lit = nullptr;
  scene::DrawList out = scene_.draw(lit);
  panel_motion_.draw_over(out);
  return out;
}

bool App::animating() const {
  return scene_.clock().animating();
}

double App::next_due() const {
  return scene_.clock().next_due();
}

// The sum of two counters: inputs_ covers changes that need no clock activity, such as a new hover
// target.
std::uint64_t App::revision() const {
  return scene_.clock().activity() + inputs_;
}

std::string App::screen_name() const {
  return screen_ == nullptr ? "" : screen_->name();
}

nlohmann::json App::screen_fields() const {
  return screen_ == nullptr ? nlohmann::json::object() : screen_->fields();
}

}  // namespace shell
