#pragma once

#include <string>

#include "platform/ads.h"
#include "platform/log.h"
#include "scene/scene.h"

namespace shell {

// The desktop's stand-in for an advert network's test adverts. A requested
// video is ready a short while later; shown, it covers the whole app with a
// card and a countdown, and its close button pays once the countdown is
// over (reward, then close) or reports only the close before that. The
// banner is a strip along the bottom. Drawn by the scene itself, so it
// works headless as well as in the window.
class TestAds : public platform::Ads {
 public:
  static constexpr double kLoadSeconds = 2.0;
  static constexpr int kVideoSeconds = 5;

  explicit TestAds(platform::Log& log) : log_(log) {}

  // The scene that draws the card and the banner and whose clock runs the
  // delays. Call once, before the game asks for anything; the service must
  // outlive that scene.
  void attach(scene::Scene& scene) { scene_ = &scene; }

  void set_listener(platform::AdsListener* listener) override { listener_ = listener; }
  void configure(bool, const std::string&, const std::string&) override {}
  void show_banner() override;
  void hide_banner() override;
  void load_rewarded() override;
  bool is_rewarded_loaded() const override { return loaded_; }
  void show_rewarded() override;

 private:
  bool ready(const char* what);
  void count_down(int seconds_left);
  void close_video();

  platform::Log& log_;
  scene::Scene* scene_ = nullptr;
  platform::AdsListener* listener_ = nullptr;
  bool loading_ = false;
  bool loaded_ = false;
  bool earned_ = false;
  scene::Node* card_ = nullptr;
  scene::Node* banner_ = nullptr;
};

}  // namespace shell
