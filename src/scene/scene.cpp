/*
 * Joins the node tree to the clock and lets callers find, press, draw and remove nodes. Removal
 * takes two steps: discard cancels the subtree's timers and moves it to a graveyard, and flush
 * destroys it later, so a callback may discard the node it was called for. Lookup yields a node
 * only when exactly one fits the path.
 */
#include "scene/scene.h"

#include <functional>
#include <utility>

namespace scene {

namespace {

void cancel_subtree(Clock& clock, const Node* n) {
  // Waits are held under each node's own address, so cancelling the top node alone would leave its
  // descendants' running.
  clock.cancel_owner(n);
  for (const auto& c : n->children()) cancel_subtree(clock, c.get());
}

std::vector<std::string> split(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = path.find('/', start);
    parts.push_back(
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

// Whether the ancestors of n hold parts[0..k) in order, nearest last.
bool ancestors_match(const Node* n, const std::vector<std::string>& parts, std::size_t k) {
  const Node* at = n->parent();
  while (k > 0 && at != nullptr) {
    // Ancestors that do not match are passed over, so "A/C" also fits A > B > C.
    if (at->name() == parts[k - 1]) --k;
    at = at->parent();
  }
  return k == 0;
}

// Whether `node` is `group` or lies below it.
bool holds(const Node* group, const Node* node) {
  for (const Node* n = node; n != nullptr; n = n->parent())
    if (n == group) return true;
  return false;
}

}  // namespace

Scene::Scene() : root_(std::make_unique<Node>("root")) {}

void Scene::discard(Node* node) {
  if (node == nullptr || node == root_.get() || node->parent() == nullptr) return;
  cancel_subtree(clock_, node);
  if (auto owned = node->parent()->detach(node)) graveyard_.push_back(std::move(owned));
}

void Scene::flush() {
  // A node's owner may discard other nodes as it is destroyed: those are freed too.
  while (!graveyard_.empty()) {
    // Swapped out first, so that discards made during destruction land in a fresh list and not in
    // the one being cleared.
    auto dead = std::exchange(graveyard_, {});
    dead.clear();
  }
}

Node* Scene::hit(Vec2 p) {
  Node* blocker = nullptr;
  return root_->hit(p, blocker);
}

Node* Scene::cover(const Node& node) {
  Node* blocker = nullptr;
  Node* button = root_->hit(node.world_rect().centre(), blocker);
  Node* taker = button != nullptr ? button : blocker;
  if (taker == &node) return nullptr;
  // Climbs until a node that also holds the covered one; a modal group met on the way is reported
  // in place of the button inside it.
  for (Node* n = taker; n != nullptr && !holds(n, &node); n = n->parent())
    if (n->modal) return n;
  return taker;
}

Scene::Press Scene::press(Node* button) {
  Press r;
  if (button == nullptr) return r;
  if (!button->shown()) {
    r.ignored = "hidden";
    return r;
  }
  if (!button->enabled) {
    r.ignored = "disabled";
    return r;
  }
  // Flipped before the callback, which thus sees the new state.
  if (button->toggle) button->pressed = !button->pressed;
  r.done = true;
  if (button->on_pressed) {
    // Copied so that the running function survives if the callback replaces on_pressed.
    auto fn = button->on_pressed;
    fn();
  }
  return r;
}

Scene::Lookup Scene::lookup(const std::string& path) const {
  Lookup r;
  std::vector<std::string> parts = split(path);
  for (const auto& p : parts) {
    // Turns away an empty path, a doubled slash and one at either end.
    if (p.empty()) {
      r.error = "bad node name: " + path;
      return r;
    }
  }
  std::vector<Node*> named;
  root_->find_all(parts.back(), named);
  std::vector<Node*> hits;
  for (Node* n : named)
    if (ancestors_match(n, parts, parts.size() - 1)) hits.push_back(n);
  if (hits.empty()) {
    r.error = "unknown node: " + path;
  } else if (hits.size() > 1) {
    r.error = "ambiguous node: " + path;
    for (Node* n : hits) r.candidates.push_back(n->path());
  } else {
    r.node = hits.front();
  }
  return r;
}

DrawList Scene::draw(const Node* lit) const {
  DrawList out;
  root_->draw(out, lit);
  return out;
}

}  // namespace scene
