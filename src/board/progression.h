#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "board/block_sprite.h"
#include "scene/anim.h"
#include "screen/home.h"

namespace board {

class ScnNewBlock;

// What follows a new highest block: the popup held in Node_Scn_Instances,
// the new-block and removed-block notices, and the removal of the smallest
// blocks.
class Progression {
 public:
  explicit Progression(screen::Home& home);

  // Discards the popup, opens the notices when owed and gives the lanes back.
  void destroy_Node_Scn_Instances();
  void open_new_block_notice();
  void _on_Button_yes1_pressed();
  void _on_Button_yes2_pressed();
  // Empties every cell of the removal id and lets the cycle settle the board.
  void removeMinBlocks();
  // A relaunch finds the popup or the notices still owed: they open again.
  void reopen();

  // The new-block popup (of a new tier or not): made into Node_Scn_Instances,
  // shown when its second has passed.
  void create_popup(bool new_tier);
  void show_popup();

  // Advert reports, passed on to the popup when the video is its own.
  void _on_rewarded();
  void _on_closed();

  // The popup held, or null.
  ScnNewBlock* popup() const;
  nlohmann::json fields() const;

 private:
  void discard_popups();

  screen::Home& h_;
  scene::Node* Node_Scn_Instances = nullptr;
  scene::Node* Node_NewMax = nullptr;
  scene::Node* Node_NewMin = nullptr;
  scene::Node* NewMax_word = nullptr;
  scene::Node* NewMin_word = nullptr;
  BlockSprite NewMax_block;
  BlockSprite NewMin_block;
  std::unique_ptr<scene::Anim> NewMax_rotateRay;
  std::unique_ptr<scene::Anim> NewMin_rotateRay;
  std::unique_ptr<scene::Anim> Anim_NewMax_Scale;
  std::unique_ptr<scene::Anim> Anim_NewMin_Scale;
};

}  // namespace board
