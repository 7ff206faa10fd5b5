#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "data/globals.h"
#include "scene/clock.h"
#include "scene/geometry.h"
#include "scene/node.h"
#include "scene/scene.h"

namespace board {

// What the board draws around its named effects so that a merge, a shot and
// a refused tap read at a glance: labelled faces over the label-less copies,
// the keeper's pop, sparks, and a lane that shakes. Nothing here touches a
// cell view or the copies themselves, and every effect ends within the
// timing of the step it dresses.
class MergeEffects {
 public:
  MergeEffects(scene::Scene& scene, scene::Node& frame);

  // One merge of equal blocks `id` into `keeper`, which becomes `result`
  // and scores `points`; `step` is the chain's count so far. The faces
  // travel in a few frames, the keeper pops and "+N" rises from it, all
  // within the pass's 0.46 s.
  void merge(data::Cell keeper, const std::vector<data::Cell>& absorbed, int id, int result,
             int step, std::int64_t points);
  // A new pass: faces left by the last one have nothing to stand for.
  void begin_pass();
  // A solid face of the shot block that travels with the see-through slide.
  void follow_shot(scene::Vec2 from, scene::Vec2 to, int id, double duration);
  void end_shot();
  // The swap's two blocks travel to each other's cells over `travel`
  // seconds, on curves that pass each other, and wait there for `settle`.
  void exchange(data::Cell a, int id_a, data::Cell b, int id_b, double travel, double settle);
  // The lane that cannot take the block shakes with its blocks (`ids`, by row).
  void refuse(int lane, const std::array<int, 8>& ids);

  scene::Node* layer() const { return layer_; }

 private:
  void pop(scene::Node* face, int result, int step);
  void burst(scene::Vec2 centre, scene::Color tint, int step);
  void rise(scene::Vec2 centre, int result, std::int64_t points);
  void forget(data::Cell c);
  void calm(int lane);
  scene::Node& cell_view(int lane, int row) const;

  scene::Scene& scene_;
  scene::Node* layer_;
  scene::Node& frame_;
  std::array<scene::Vec2, 6> column_rest_{};
  scene::Node* shot_ = nullptr;
  struct Shake {
    scene::Node* blocks = nullptr;
    scene::Node* warning = nullptr;
  };
  std::array<Shake, 6> shakes_{};
  // The keeper faces of the pass under way, by cell: a later merge of the
  // same pass that takes one of these cells replaces what it shows.
  std::map<std::pair<int, int>, scene::Node*> keepers_;
};

}  // namespace board
