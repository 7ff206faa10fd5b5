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

  screen::Home& h_;
  Hint& hint_;
  scene::Node* btn_undo = nullptr;
  scene::Node* Node_undo = nullptr;
  scene::Node* Sprite_next = nullptr;
  bool running_ = false;
  // The lane buttons' enabled states at the tap, given back at the end.
};

}  // namespace tools
