/*
 * Runs the loading screen and hands over to HomeScreen when Timer_launch ends after 6 s. Anim1
 * plays first, and its end shows the label and starts the mascot, while the timer runs on
 * independently and sets the pace of the bar.
 */
#include "shell/load_ads_screen.h"

#include "shell/app.h"
#include "shell/home_screen.h"
#include "shell/launch_layout.h"

namespace shell {

LoadAdsScreen::LoadAdsScreen(App& app) : Screen(app, "scn_loadAds") {
  scene::Clock& clock = app.scene().clock();
  Anim1 = std::make_unique<scene::Anim>(clock, this, "Anim1", 2.0);
  Anim_zibbet1 = std::make_unique<scene::Anim>(clock, this, "Anim_zibbet1", 1.2, true);
  Timer_launch = std::make_unique<scene::Timer>(clock, this, "Timer_launch", 6.0, [this] {
    app_.change_screen(std::make_unique<HomeScreen>(app_));
  });
  launch_layout::build_backdrop(*this);
  Label_loading = launch_layout::build_loading(*this);
  launch_layout::build_loading_anim(*this, *Anim1);
  launch_layout::build_mascot_anim(*this, *Anim_zibbet1);
  Anim1->on_end = [this] {
    Label_loading->visible = true;
    Anim_zibbet1->play();
  };
}

void LoadAdsScreen::start() {
  Anim1->play();
  // Paced once at zero, so the bar does not show its keyed brightness before the first frame
  // callback.
  launch_layout::pace_bar(*this, 0, Timer_launch->wait_time);
  app_.scene().clock().every_frame(
      this,
      [this](double) {
        const double wait = Timer_launch->wait_time;
        // Elapsed time is what the timer has used up: with 4.5 s left of 6, the bar is held to a
        // quarter.
        launch_layout::pace_bar(*this, wait - Timer_launch->time_left(), wait);
      },
      [this] { return Timer_launch->running(); });
  if (app_.globals().sound == 1) app_.services().sound.play("launch");
  Timer_launch->start();
}

nlohmann::json LoadAdsScreen::fields() const {
  return {{"time_left", Timer_launch->time_left()},
          {"Label_loading", Label_loading->visible},
          {"Anim_zibbet1", Anim_zibbet1->is_playing()}};
}

}  // namespace shell
