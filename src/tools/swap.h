#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "scene/anim.h"
#include "scene/timer.h"
#include "screen/home.h"
#include "tools/hint.h"

namespace tools {

// The swap: a paid mode in which two chosen blocks trade places; both
// cells are then examined for merges as after a shot.
class Swap {
 public:
  Swap(screen::Home& home, Hint& hint);

  void _on_btn_swap_pressed();
  void _on_btn_swap_back_pressed();
  // The selection step for a tap on a cell that shows a block.
  void select(scene::Node* button, int lane, int row);

  nlohmann::json fields() const;

 private:
  std::int64_t price() const;
  // What the action cost, shown when the count of its price starts.
  std::int64_t paid_ = 0;
  void mark(scene::Node* marker, scene::Anim& anim, int lane, int row);
  void end_mode();
  void shrink();
  void exchange();
  void grown();
  void examine();

  screen::Home& h_;
  Hint& hint_;
  scene::Node* swap_button1 = nullptr;
  scene::Node* swap_button2 = nullptr;
  int swap_lane1 = 0;
  int swap_row1 = 0;
  int swap_lane2 = 0;
  int swap_row2 = 0;
  int swapFlag = 0;
  scene::Node* Node_swap = nullptr;
  scene::Node* Sprite_swap_1st = nullptr;
  scene::Node* Sprite_swap_2nd = nullptr;
  scene::Node* btn_swap_back = nullptr;
  std::unique_ptr<scene::Anim> Anim_swap1;
  std::unique_ptr<scene::Anim> Anim_swap2;
  std::unique_ptr<scene::Anim> Anim_swap_border1;
  std::unique_ptr<scene::Anim> Anim_swap_border2;
  scene::Timer Timer_swap;
  scene::Timer Timer_swap2;
};

}  // namespace tools
