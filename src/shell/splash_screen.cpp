/*
 * Shows the logo animation and, 3.5 s after start(), replaces itself with the ads loading screen.
 * The constructor only builds nodes, animation and timer; nothing runs until start().
 */
#include "shell/splash_screen.h"

#include "shell/app.h"
#include "shell/launch_layout.h"
#include "shell/load_ads_screen.h"

namespace shell {

SplashScreen::SplashScreen(App& app) : Screen(app, "Scn_splash") {
  scene::Clock& clock = app.scene().clock();
  Anim1 = std::make_unique<scene::Anim>(clock, this, "Anim1", 1.6);
  timer_ = std::make_unique<scene::Timer>(clock, this, "Timer", 3.5, [this] {
    // Stopped first, because the change of screen discards this object and the timer with it.
    timer_->stop();
    app_.change_screen(std::make_unique<LoadAdsScreen>(app_));
  });
  launch_layout::build_backdrop(*this);
  launch_layout::build_splash_anim(*this, *Anim1);
}

void SplashScreen::start() {
  Anim1->play();
  timer_->start();
}

nlohmann::json SplashScreen::fields() const {
  return {{"time_left", timer_->time_left()}, {"Anim1", Anim1->is_playing()}};
}

}  // namespace shell
