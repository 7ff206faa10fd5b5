#pragma once

#include <memory>

#include "scene/anim.h"
#include "screen/home.h"

namespace shell {

// The start panel shown at every start of the game screen.
class StartPanel {
 public:
  explicit StartPanel(screen::Home& home);

  // Shows the panel and starts its waiting animation.
  void show();
  void _on_Button_start_pressed();
  // Hides the panel once the tap's animation has ended.
  void start();

  // Runs as the panel closes (the tutorial's first step hangs here).
  std::function<void()> on_started;

 private:
  screen::Home& h_;
  scene::Node* Node_Start = nullptr;
  std::unique_ptr<scene::Anim> Anim_Start;
  std::unique_ptr<scene::Anim> Anim_StartTapped;
};

}  // namespace shell
