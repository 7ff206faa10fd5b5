#pragma once

#include <array>
#include <memory>
#include <string>

#include "scene/anim.h"
#include "scene/timer.h"
#include "screen/home.h"

namespace shell {

class StartPanel;

// The guided first game: four shots, one lane at a time, fixed blocks, a
// finger that points at the lane and two lines of comment per step. It runs
// inside normal play and moves on at each turn end.
class Tutorial {
 public:
  Tutorial(screen::Home& home, StartPanel& start_panel);

  // Screen start: a score of 0 starts the tutorial.
  void choose();
  // The start panel has closed: the first step.
  void open_first_step();
  // The step at a turn end.
  void training_mode_lanes_anims();
  // The next block fixed by the step; 0 leaves the next block as it is.
  int next_block() const;

 private:
  // All lanes off but one. A blocked board keeps its lanes off.
  void leave_one_lane(int lane);
  // Both lines emptied, the first set now, the second 0.3 s later.
  void say(const std::string& first, const std::string& second, int step_after);
  void stop_fingers();

  screen::Home& h_;
  scene::Node* Node_training = nullptr;
  scene::Node* Label_training = nullptr;
  scene::Node* Label_training2 = nullptr;
  scene::Node* Spr_finger = nullptr;
  scene::Node* Spr_wave = nullptr;
  std::array<scene::Node*, 4> rects_{};
  std::unique_ptr<scene::Anim> Anim_finger_step1;
  std::unique_ptr<scene::Anim> Anim_finger_step3;
  std::unique_ptr<scene::Anim> Anim_finger_step4;
  scene::Timer Timer_training_line;
  scene::Timer Timer_training_end;
  std::string second_line_;
  int step_after_ = 0;
};

}  // namespace shell
