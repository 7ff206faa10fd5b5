#pragma once

#include <functional>
#include <memory>
#include <string>

#include "scene/node.h"

namespace shell {

// A board drawn over the whole app, as every list of scores is: the screen
// one button `name` that a tap anywhere presses, a shade, and a card of
// `height` in the middle with the trophy and the title; the card's rows go
// in between, then show() closes it with its hint.
class OverlayCard {
 public:
  OverlayCard(const std::string& name, const std::string& title, float height,
              std::function<void()> on_tap);

  scene::Node& card() { return *card_; }
  float height() const { return height_; }
  // Adds the hint under the rows and puts the board over everything in `root`.
  scene::Node* show(scene::Node& root);

 private:
  std::string name_;
  float height_;
  std::unique_ptr<scene::Node> screen_;
  scene::Node* card_ = nullptr;
};

}  // namespace shell
