#pragma once

#include <memory>
#include <string>
#include <vector>

#include "scene/clock.h"
#include "scene/draw_list.h"
#include "scene/node.h"

namespace scene {

// The tree, its clock and the discarding of subtrees.
class Scene {
 public:
  Scene();

  Node& root() { return *root_; }
  const Node& root() const { return *root_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }

  // Takes the node out of the tree at once and cancels everything its
  // subtree waits for; the memory goes at the next flush, so a handler may
  // discard the very node it runs for.
  void discard(Node* node);
  void flush();

  // What a finger at p hits: the top-most shown, enabled button, or null.
  Node* hit(Vec2 p);
  // What lies over the node for a finger at the middle of its box: the
  // innermost modal panel around what takes that tap (one that does not
  // hold the node too), or else the button that takes it; null when the
  // tap reaches the node itself or nothing takes it.
  Node* cover(const Node& node);

  struct Press {
    bool done = false;
    std::string ignored;  // "hidden" or "disabled" when nothing happened
  };
  // Presses a button as a finger would; a toggle flips its pressed state.
  Press press(Node* button);

  struct Lookup {
    Node* node = nullptr;
    std::string error;
    std::vector<std::string> candidates;
  };
  // A name, or names joined by "/" (B somewhere below A); unknown and
  // ambiguous names answer an error.
  Lookup lookup(const std::string& path) const;

  // The tree's drawing; `lit` (a node of it, or null) gets a light veil.
  DrawList draw(const Node* lit = nullptr) const;

 private:
  Clock clock_;
  std::unique_ptr<Node> root_;
  std::vector<std::unique_ptr<Node>> graveyard_;
};

}  // namespace scene
