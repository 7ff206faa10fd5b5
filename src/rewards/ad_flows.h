#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ads.h"
#include "scene/anim.h"
#include "screen/home.h"

namespace board {
class GameOver;
class Progression;
}  // namespace board

namespace rewards {

// The game screen's rewarded videos: the setup, the play-ad button, the
// advert break, and the two reports of the service, routed by the flags to
// the flow that asked for the video.
class AdFlows : public platform::AdsListener {
 public:
  AdFlows(screen::Home& home, board::Progression& progression, board::GameOver& game_over);
  ~AdFlows() override;
  AdFlows(const AdFlows&) = delete;
  AdFlows& operator=(const AdFlows&) = delete;

  // The first steps of the screen's start: flags, service setup, banner, first load.
  void setup();
  // The play-ad button's attention animations.
  void start_attention();

  void _on_btn_playAd_pressed();
  void _on_btn_PlayAd_back_pressed();
  // Starts a break when it is due and a video is loaded; `then` runs after its waits, or at once.
  void advert_break_check(std::function<void()> then);

  void on_rewarded(const std::string& currency, int amount) override;
  void on_closed() override;

  nlohmann::json fields() const;

 private:
  void show_video(screen::VideoFor purpose);
  void end_break();
  // The break's flag, panel and hold, gone together.
  void clear_break();

  screen::Home& h_;
  board::Progression& progression_;
  board::GameOver& game_over_;
  scene::Node* Node_btnPlayAd = nullptr;
  scene::Node* Node_adBreak = nullptr;
  scene::Node* play_ad_label_ = nullptr;
  scene::Node* lbl_reward_ad = nullptr;
  std::unique_ptr<scene::Anim> Anim_loading;
  std::unique_ptr<scene::Anim> Anim_FreeIcon;
  std::unique_ptr<scene::Anim> Anim_ShowAds;
  // A video this screen showed is up; its reward is reported at most once.
  bool video_on_screen_ = false;
  screen::VideoFor video_for_ = screen::VideoFor::PlayAd;
  bool rewarded_ = false;
};

}  // namespace rewards
