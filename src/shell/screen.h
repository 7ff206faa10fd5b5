#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "scene/node.h"

namespace shell {

class App;

// One of the app's three screens: the root of its own subtree, replaced as
// a whole by the next screen.
class Screen : public scene::Node {
 public:
  Screen(App& app, std::string name) : scene::Node(std::move(name)), app_(app) {}

  // Runs once the screen is in the tree.
  virtual void start() = 0;
  // The phone's back key.
  virtual void on_back() {}
  // The screen's own fields, under their own names.
  virtual nlohmann::json fields() const { return nlohmann::json::object(); }

 protected:
  App& app_;
};

}  // namespace shell
