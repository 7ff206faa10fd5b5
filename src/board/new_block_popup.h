#pragma once

#include <array>
#include <memory>
#include <nlohmann/json.hpp>

#include "board/block_sprite.h"
#include "scene/anim.h"
#include "scene/node.h"
#include "scene/timer.h"
#include "screen/home.h"

namespace board {

class Progression;

// The new-block popup: the climb of the block row, the stage unlock and the
// reward, taken at once or tripled by a video. Discarding it cancels every
// timer and wait it still has.
class ScnNewBlock : public scene::Node {
 public:
  ScnNewBlock(screen::Home& home, Progression& progression);

  // The opening steps; run once the popup is in Node_Scn_Instances.
  void open(bool new_tier);

  void _on_Button_no_pressed();
  void _on_Button_yes_pressed();
  void _on_timer_videoloading_timeout();
  // Advert reports for the video this popup showed.
  void _on_rewarded();
  void _on_closed();

  // True once the popup has put a video of its own on screen.
  bool showed_video() const { return stop_trying_to_load == 1; }
  nlohmann::json fields() const;

  int stop_trying_to_load = 0;
  int ten_second_completed = 0;

 private:
  void climb();
  void attempt(int n);
  void after_attempts();
  void show_own_video();
  void set_block(const BlockSprite& b, int id);
  void show_row();
  // Presents what the game paid for the popup's answer.
  void pay(std::int64_t paid);
  std::int64_t reward_once() const;

  screen::Home& h_;
  Progression& progression_;
  scene::Node* Lbl_1 = nullptr;
  scene::Node* Lbl_2 = nullptr;
  scene::Node* Lbl_4 = nullptr;
  scene::Node* Label_Goal = nullptr;
  BlockSprite Sprite_Max1;
  BlockSprite Sprite_Max2;
  BlockSprite Sprite_Max3;
  BlockSprite Sprite_Max4;
  // The lock and goal text over the new block, gone once it has climbed.
  scene::Node* Sprite_Max3_goal = nullptr;
  scene::Node* Sprite_Max3_lock = nullptr;
  // What the player sees of the row, inside the card, and of the lock.
  std::array<scene::Node*, 4> shown_{};
  scene::Node* shown_goal_ = nullptr;
  scene::Node* shown_lock_ = nullptr;
  scene::Node* Node_Loading = nullptr;
  std::unique_ptr<scene::Anim> Anim_rotateRay;
  std::unique_ptr<scene::Anim> Anim_arrow;
  std::unique_ptr<scene::Anim> Anim_Goal;
  std::unique_ptr<scene::Anim> Anim_loading;
  std::unique_ptr<scene::Timer> Timer1;
  std::unique_ptr<scene::Timer> timer_videoloading;
};

}  // namespace board
