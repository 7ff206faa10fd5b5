#pragma once

#include <string>

#include "game_fixture.h"

// Small reads shared by the hammer, swap and undo suites.

inline bool enabled(Harness& h, const std::string& button) {
  return h.node(button)["enabled"].get<bool>();
}

inline nlohmann::json fields(Harness& h) {
  return h.state()["fields"];
}

inline float x_of(Harness& h, const std::string& name) {
  return h.node(name)["x"].get<float>();
}

inline float y_of(Harness& h, const std::string& name) {
  return h.node(name)["y"].get<float>();
}

inline float scale_of(Harness& h, const std::string& name) {
  return h.node(name)["scale"].get<float>();
}

// Sounds played since the last read.
inline nlohmann::json sounds(Harness& h) {
  return h.state()["sounds"];
}

inline bool played(const nlohmann::json& cues, const std::string& cue) {
  for (const auto& c : cues)
    if (c == cue) return true;
  return false;
}
