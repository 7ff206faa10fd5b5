#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "scene/anim.h"
#include "scene/timer.h"
#include "screen/home.h"

namespace rewards {

// The daily gift: once per calendar day three spinning digits are stopped
// for a bonus of 100 to 299 diamonds.
class DailyGift {
 public:
  explicit DailyGift(screen::Home& home);

  // Screen start: the red mark on the gift button shows while the gift waits.
  void set_mark();

  void _on_btn_dailyGift_pressed();
  void _on_btn_DG_pressed();
  void _on_Button_DG_claim_pressed();
  void _on_btn_DG_back_pressed();

  nlohmann::json fields() const;

  // Digit values, kept for the life of the screen.
  int a1 = 1;
  int a10 = 4;
  int a100 = 1;
  int DG_start_counter_1 = 0;
  int DG_start_counter_10 = 0;
  int DG_start_counter_100 = 0;
  int DG_WaitTimer_1 = 1;
  int DG_WaitTimer_10 = 1;
  int DG_WaitTimer_100 = 1;
  int DG_bonus = 0;

 private:
  struct Digit {
    int& value;
    int& spin;
    int& ready;
    scene::Timer& timer;
    scene::Node* label;
    int first;  // the value after the last one
    int last;
  };

  // Today's day and month differ from the last claim's (the year is not kept).
  bool available() const;
  void set_spin(int flag);
  void spin();
  void advance(Digit& d);
  // What closing the panel undoes, whichever button closes it.
  void close();
  void cross_labels();
  void count_down();

  screen::Home& h_;
  scene::Node* Node_dailyGift = nullptr;
  scene::Node* Spr_redMark = nullptr;
  scene::Node* btn_DG = nullptr;
  scene::Node* btn_DG_back = nullptr;
  scene::Node* lbl_daily_00 = nullptr;
  scene::Node* lbl_daily_1 = nullptr;
  scene::Node* lbl_daily_2 = nullptr;
  // Under "Come back tomorrow": how long until the calendar's next day.
  scene::Node* lbl_daily_next = nullptr;
  scene::Node* Node_btn_claim = nullptr;
  scene::Node* Sprite_diamond = nullptr;
  scene::Node* Label_1 = nullptr;
  scene::Node* Label_10 = nullptr;
  scene::Node* Label_100 = nullptr;
  scene::Timer Timer_DG_1;
  scene::Timer Timer_DG_10;
  scene::Timer Timer_DG_100;
  std::unique_ptr<scene::Anim> Anim_DB_rays;
  std::unique_ptr<scene::Anim> Anim_DG_1;
  scene::Clock::Id spin_frame_ = 0;
  scene::Clock::Id cross_frame_ = 0;
  scene::Clock::Id count_down_ = 0;
  double next_gift_at_ = 0;
};

}  // namespace rewards
