/*
 * Shows the card with its bobbing arrow and hides both again when Timer_comm1 fires, 5 s after
 * show.
 */
#include "tools/hint.h"

#include "tools/tools_layout.h"

namespace tools {

// The timer and the arrow animation are both given Node_communication, so the header declares that
// node before them.
Hint::Hint(screen::Home& home)
    : h_(home),
      Node_communication(tools_layout::build_hint(*home.root)),
      Timer_comm1(home.clock(), Node_communication, "Timer_comm1", 5.0, [this] { hide(); }) {
  Anim_arrow =
      std::make_unique<scene::Anim>(h_.clock(), Node_communication, "Anim_arrow", 0.7, true);
  tools_layout::build_arrow_anim(*Node_communication, *Anim_arrow);
}

void Hint::show() {
  Node_communication->visible = true;
  Anim_arrow->play();
  Timer_comm1.start();
}

void Hint::hide() {
  Node_communication->visible = false;
  Anim_arrow->stop();
}

nlohmann::json Hint::fields() const {
  return {{"Timer_comm1", Timer_comm1.running()}};
}

}  // namespace tools
