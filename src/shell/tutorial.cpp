/*
 * Leads the player through the first shots by opening one lane at a time, looping a finger over it
 * and showing two lines of text. choose() decides whether the guide runs, the closing start panel
 * opens the first step, and each later call of training_mode_lanes_anims() moves it on. The step
 * number itself advances mostly in the line timer, 0.3 s after the first line appears. After the
 * last shot training_mode drops to 0 and a final timer clears the words.
 */
#include "shell/tutorial.h"

#include "board/board.h"
#include "shell/start_panel.h"
#include "shell/tutorial_layout.h"

namespace shell {

namespace {

constexpr double kSecondLine = 0.3;
constexpr double kLastWords = 2.0;

}  // namespace

Tutorial::Tutorial(screen::Home& home, StartPanel& start_panel)
    : h_(home),
      Timer_training_line(home.clock(), home.root, "Timer_training_line", kSecondLine),
      Timer_training_end(home.clock(), home.root, "Timer_training_end", kLastWords) {
  Node_training = tutorial_layout::build(*h_.root);
  Label_training = Node_training->require("Label_training");
  Label_training2 = Node_training->require("Label_training2");
  Spr_finger = Node_training->require("Spr_finger");
  Spr_wave = Node_training->require("Spr_wave");
  for (std::size_t i = 0; i < rects_.size(); ++i)
    rects_[i] = Node_training->require("Rect_training" + std::to_string(i + 1));
  auto finger = [this](const char* name) {
    return std::make_unique<scene::Anim>(h_.clock(), Node_training, name,
                                         tutorial_layout::kFingerLoop, true);
  };
  Anim_finger_step1 = finger("Anim_finger_step1");
  Anim_finger_step3 = finger("Anim_finger_step3");
  Anim_finger_step4 = finger("Anim_finger_step4");
  // The finger's lanes are fixed here as 2, 4 and 3, while the open lane comes from the game's
  // tutorial_lane(); the two have to agree at each step.
  tutorial_layout::build_finger_anim(*Node_training, *Anim_finger_step1, 2);
  tutorial_layout::build_finger_anim(*Node_training, *Anim_finger_step3, 4);
  tutorial_layout::build_finger_anim(*Node_training, *Anim_finger_step4, 3);

  Timer_training_line.on_timeout = [this] {
    Label_training2->text = second_line_;
    training_mode_step = step_after_;
    // The mode is read when the timer fires: it is 0 only for the closing words, which are then
    // wiped 2 s later.
    if (training_mode == 0) Timer_training_end.start();
  };
  Timer_training_end.on_timeout = [this] {
    ++training_mode_step;
    Label_training->text.clear();
    Label_training2->text.clear();
  };

  start_panel.on_started = [this] { open_first_step(); };
}

// The game itself decides whether a tutorial applies. If not, the guide stays off and its panel
// remains hidden as built.
void Tutorial::choose() {
  h_.game.start_tutorial();
  if (!h_.game.tutorial()) {
    training_mode = 0;
    return;
  }
  training_mode = 1;
  training_mode_step = 1;
  leave_one_lane();
  Node_training->visible = true;
  for (scene::Node* r : rects_) r->visible = true;
}

void Tutorial::leave_one_lane() {
  h_.holds.only_lane(h_.game.tutorial_lane());
}

// The three loops move the same finger and wave, so all are stopped before another plays. The
// sprites are hidden too, as a loop may be cut off while they show.
void Tutorial::stop_fingers() {
  Anim_finger_step1->stop();
  Anim_finger_step3->stop();
  Anim_finger_step4->stop();
  Spr_finger->visible = false;
  Spr_wave->visible = false;
}

void Tutorial::open_first_step() {
  // The start panel also closes in games without a tutorial.
  if (training_mode != 1) return;
  leave_one_lane();
  stop_fingers();
  Anim_finger_step1->play();
  Label_training->text = "Tap to Shoot!";
  training_mode_step = 2;
}

// The second line and the next step wait in members until the timer fires; until then
// training_mode_step keeps its old value.
void Tutorial::say(const std::string& first, const std::string& second, int step_after) {
  Label_training->text = first;
  Label_training2->text.clear();
  second_line_ = second;
  step_after_ = step_after;
  Timer_training_line.start();
}

// A full run: the first step leaves 2; the turn ends then find 2, 3 and 4 and set 3, 4 and 5, and
// the fourth finds 5 and finishes. Case 2 keeps the finger of step 1, since the second shot goes
// to the same lane.
void Tutorial::training_mode_lanes_anims() {
  stop_fingers();
  switch (training_mode_step) {
    case 1:
      leave_one_lane();
      Anim_finger_step1->play();
      training_mode_step = 2;
      return;
    case 2:
      leave_one_lane();
      Anim_finger_step1->play();
      say("Very Nice!", "Now Merge Same Blocks", 3);
      return;
    case 3:
      leave_one_lane();
      Anim_finger_step3->play();
      say("Let's Make a Combo!", "To Get a Bonus Block", 4);
      return;
    case 4:
      leave_one_lane();
      Anim_finger_step4->play();
      say("Let's Make a Combo!", "To Get a Bonus Block", 5);
      return;
    default:
      // Cleared before say(), so that the line timer sees the guide is over and starts the final
      // one. Passing the current step leaves the number as it is.
      training_mode = 0;
      h_.holds.only_lane(0);
      for (scene::Node* r : rects_) r->visible = false;
      say("Fantastic!", "Let's Play", training_mode_step);
      return;
  }
}

}  // namespace shell
