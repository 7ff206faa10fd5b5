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

  // Screen start: a game not begun, at an empty board, starts the tutorial
  // (and one under way goes on with it).
  void choose();
  // The start panel has closed: the first step.
  void open_first_step();
  // The step at a turn end.
  void training_mode_lanes_anims();
  // The guided game's panel is up, its steps to come.
  bool active() const { return training_mode == 1; }

  // The guide's own state: on or off, and the step its texts have reached.
  int training_mode = 0;
  int training_mode_step = 1;

 private:
  // All lanes off but the one the game's tutorial leaves.
  void leave_one_lane();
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
