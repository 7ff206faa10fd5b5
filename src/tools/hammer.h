#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "scene/anim.h"
#include "scene/timer.h"
#include "screen/home.h"
#include "tools/hint.h"

namespace tools {

// The hammer: a paid mode in which a tap on a block smashes it; the board
// is then compacted and resolved as after a shot.
class Hammer {
 public:
  Hammer(screen::Home& home, Hint& hint);

  void _on_btn_hammer_pressed();
  void _on_btn_hammer_back_pressed();
  // A cell tap while the mode is on: the cell becomes the target.
  void select(scene::Node* button, int lane, int row);
  // Starts the smash on the target when the mode is on and the target shows a block.
  void hammer_simulation();

  nlohmann::json fields() const;

 private:
  std::int64_t price() const;
  // What the action cost, shown when the count of its price starts.
  std::int64_t paid_ = 0;
  void rest_sprites();
  void strike();
  void lift();
  void explode();
  void pay();

  screen::Home& h_;
  Hint& hint_;
  scene::Node* hammer_button = nullptr;
  int hammer_lane = 0;
  int hammer_row = 0;
  scene::Node* Node_hammer = nullptr;
  scene::Node* Sprite_bigHammer = nullptr;
  scene::Node* Sprite_smasheffect1 = nullptr;
  scene::Node* Sprite_smasheffect2 = nullptr;
  scene::Node* Sprite_explosion1 = nullptr;
  std::unique_ptr<scene::Anim> Anim_hammer1;
  std::unique_ptr<scene::Anim> Anim_hammer2;
  scene::Timer Timer4;
  scene::Timer Timer5;
  scene::Timer Timer6;
  // The explosion's growing and shrinking factors, multiplied while both run.
  float explosion_grow_ = 1;
  float explosion_shrink_ = 1;
};

}  // namespace tools
