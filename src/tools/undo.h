#pragma once

#include <array>
#include <nlohmann/json.hpp>

#include "screen/home.h"
#include "tools/hint.h"

namespace tools {

// The undo: takes the last shot's block back out of its cell and makes it
// the next block again, when that shot set off no merge.
class Undo {
 public:
  Undo(screen::Home& home, Hint& hint);

  void _on_btn_undo_pressed();
  void set_enabled(bool on) { btn_undo->enabled = on; }

  nlohmann::json fields() const;

 private:
  void take_back();
  void done();
  // The undone block's face travels from its cell to the preview, standing
  // in for the cell while it shrinks and for the preview while it grows.
  void travel(scene::Node& cell, int id);
  void carry(float u);
  void land(float u);

  screen::Home& h_;
  Hint& hint_;
  scene::Node* btn_undo = nullptr;
  scene::Node* Node_undo = nullptr;
  scene::Node* Sprite_next = nullptr;
  bool running_ = false;
  scene::Node* face_ = nullptr;
  scene::Vec2 from_;
  scene::Vec2 to_;
};

}  // namespace tools
