/*
 * Carries the start panel from show() through the tap to the start of play: the tap swaps the
 * waiting animation for the closing one, whose end calls start().
 */
#include "shell/start_panel.h"

#include "board/style.h"
#include "shell/start_layout.h"

namespace shell {

StartPanel::StartPanel(screen::Home& home) : h_(home) {
  Node_Start = start_layout::build(*h_.root);
  Anim_Start = std::make_unique<scene::Anim>(h_.clock(), Node_Start, "Anim_Start", 1.6, true);
  Anim_StartTapped = std::make_unique<scene::Anim>(h_.clock(), Node_Start, "Anim_StartTapped", 0.4);
  start_layout::build_anims(*Node_Start, *Anim_Start, *Anim_StartTapped);
  Node_Start->require("Button_start")->on_pressed = [this] { _on_Button_start_pressed(); };
  Anim_StartTapped->on_end = [this] { start(); };
}

void StartPanel::show() {
  Node_Start->visible = true;
  // The closing animation left the panel at alpha 0; without this it would come back invisible.
  Node_Start->tint = Node_Start->tint.with_alpha(1);
  Anim_Start->play();
}

void StartPanel::_on_Button_start_pressed() {
  h_.play("startup");
  // Both animations drive the button's scale, so the waiting one must stop first.
  Anim_Start->stop();
  Anim_StartTapped->play();
}

void StartPanel::start() {
  Node_Start->visible = false;
  if (on_started) on_started();
}

}  // namespace shell
