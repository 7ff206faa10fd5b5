#pragma once

#include <cstdint>

#include "scene/node.h"
#include "scene/scene.h"

namespace board {

// A score that counts up to what it became, with a small bump, instead of
// jumping. The named label takes the new text at once, as the game reads
// it; a copy beside it rolls while it stands in for the label.
class ScoreRoll {
 public:
  static constexpr double kRoll = 0.4;

  ScoreRoll(scene::Scene& scene, scene::Node& label);
  ~ScoreRoll();
  ScoreRoll(const ScoreRoll&) = delete;
  ScoreRoll& operator=(const ScoreRoll&) = delete;

  // The label's number at once, with no roll (a restart, a load).
  void set(std::int64_t value);
  // Rolls up to `value`; a lower one is shown at once.
  void to(std::int64_t value);

 private:
  void end();

  scene::Scene& scene_;
  scene::Node& label_;
  scene::Node* copy_ = nullptr;
  std::int64_t shown_ = 0;
};

}  // namespace board
