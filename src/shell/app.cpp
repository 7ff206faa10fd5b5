#include "shell/app.h"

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

void App::settle() {
  scene_.flush();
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
  scene_.clock().advance(seconds);
  settle();
}

scene::DrawList App::draw() const {
  return scene_.draw();
}

bool App::animating() const {
  return scene_.clock().animating();
}

double App::next_due() const {
  return scene_.clock().next_due();
}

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
