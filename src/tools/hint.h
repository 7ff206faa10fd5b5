#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "scene/anim.h"
#include "scene/timer.h"
#include "screen/home.h"

namespace tools {

// The card that tells a player who cannot pay for a tool where diamonds
// come from. Every refused tap shows it for another 5 s.
class Hint {
 public:
  explicit Hint(screen::Home& home);

  void show();
  nlohmann::json fields() const;

 private:
  void hide();

  screen::Home& h_;
  scene::Node* Node_communication = nullptr;
  std::unique_ptr<scene::Anim> Anim_arrow;
  scene::Timer Timer_comm1;
};

}  // namespace tools
