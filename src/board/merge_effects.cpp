/*
 * Draws short-lived faces, sparks and chips on one layer and lets the scene's clock move them;
 * when an effect's tween ends, its callback discards the node. A merge sends faces into the
 * keeper, then pops the keeper's face, which throws the sparks and the wave, and lets the points
 * rise. begin_pass comes before the merges of a pass, because keepers_ remembers the faces still
 * waiting to pop. The shot's face and the lane shakes are remembered as well, so that they can be
 * ended early.
 */
#include "board/merge_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "board/merge_effects_layout.h"
#include "data/catalogue.h"
#include "scene/tween.h"

namespace board {

namespace {

namespace layout = merge_effects_layout;

// The faces arrive fast so the keeper pops on the merge's tone, which
// sounds as the pass finds it; the rules' own slides keep their 0.2 s.
constexpr double kTravel = 0.06;
constexpr double kPop = 0.1;
constexpr double kPoints = 0.42;
constexpr double kBurst = 0.3;
constexpr double kShake = 0.35;

scene::Vec2 top_left(data::Cell c) {
  return {static_cast<float>(data::cell_x(c.lane)), static_cast<float>(data::cell_y(c.row))};
}

// A bow out of the way from `from` to `to`, cut to what keeps the face on
// the board at its height: past the board's edges the tool strips cover it.
scene::Vec2 within_board(scene::Vec2 from, scene::Vec2 to, scene::Vec2 bow) {
  // Positions are cell corners, so the limits are the corners of the first and last cells. Two
  // cells of lane 1 with a bow of -46 in x peak 46 left of low.x; the peak is clamped back to
  // low.x, the bow becomes 0 and that face travels straight.
  const scene::Vec2 low = top_left({1, 1});
  const scene::Vec2 high = top_left({5, 7});
  const scene::Vec2 middle = (from + to) * 0.5f;
  const scene::Vec2 peak = middle + bow;
  const scene::Vec2 kept{std::clamp(peak.x, low.x, high.x), std::clamp(peak.y, low.y, high.y)};
  return kept - middle;
}

// The clock eases every tween in; these effects want the plain fraction.
float linear(float eased) {
  // Undoes a squared ease: an eased 0.25 gives back 0.5, half of the duration.
  return std::sqrt(eased);
}

}  // namespace

MergeEffects::MergeEffects(scene::Scene& scene, scene::Node& frame)
    : scene_(scene), layer_(frame.require("Node_mergeEffects")), frame_(frame) {
  // Taken while no lane shakes, so refuse and calm have a fixed place to return to. Lanes count
  // from 1 and slot 0 stays unused.
  for (int lane = 1; lane <= 5; ++lane)
    column_rest_[lane] = frame.require("Lane_column" + std::to_string(lane))->pos;
}

// Forgets the pointers without discarding the faces, which stay on the layer until their own
// callbacks remove them.
void MergeEffects::begin_pass() {
  keepers_.clear();
}

// Takes away the face an earlier merge of this pass left waiting in the cell, so it does not show
// under the new one. A cell without such a face is a normal case.
void MergeEffects::forget(data::Cell c) {
  auto it = keepers_.find({c.lane, c.row});
  if (it == keepers_.end()) return;
  scene_.discard(it->second);
  keepers_.erase(it);
}

void MergeEffects::merge(data::Cell keeper, const std::vector<data::Cell>& absorbed, int id,
                         int result, int step, std::int64_t points) {
  forget(keeper);
  for (data::Cell c : absorbed) forget(c);
  const scene::Vec2 to = top_left(keeper);
  for (data::Cell c : absorbed) {
    // The absorbed block slides into the keeper and tucks under it.
    scene::Node* face = layer_->add(layout::make_face(id, top_left(c)));
    layout::add_ring(*face);
    const scene::Vec2 from = face->pos;
    scene_.clock().tween(
        kTravel, face,
        [face, from, to](float t) {
          face->pos = from + (to - from) * linear(t);
          face->scale = 1 - 0.35f * t;
        },
        [this, face] { scene_.discard(face); });
  }
  // Added after the absorbed faces so that it is drawn over them. It shows the old block until
  // they arrive, when pop changes it to the result.
  scene::Node* face = layer_->add(layout::make_face(id, to));
  keepers_[{keeper.lane, keeper.row}] = face;
  scene_.clock().after(kTravel, face, [this, face, keeper, result, step, points] {
    // The entry goes before the pop, since pop discards the face at its end and a later forget
    // must not find a pointer to it.
    keepers_.erase({keeper.lane, keeper.row});
    pop(face, result, step);
    // A merge that scores nothing gets no chip.
    if (points > 0) rise(face->pos + face->size * 0.5f, result, points);
  });
}

void MergeEffects::rise(scene::Vec2 centre, int result, std::int64_t points) {
  scene::Node* chip = layer_->add(layout::make_points(result, points, centre - scene::Vec2{0, 20}));
  const scene::Vec2 from = chip->pos;
  scene_.clock().tween(
      kPoints, chip,
      [chip, from](float t) {
        // The climb slows towards its end: at u = 0.5, out is 0.75 and the chip has risen 43.5 of
        // its 58. It grows to full size in the first fifth and fades after 0.55, being half gone
        // at 0.775.
        const float u = linear(t);
        const float out = 1 - (1 - u) * (1 - u);
        chip->pos = from - scene::Vec2{0, 58 * out};
        chip->scale = u < 0.2f ? 0.7f + 0.3f * (u / 0.2f) : 1.0f;
        chip->tint = chip->tint.with_alpha(u < 0.55f ? 1.0f : 1 - (u - 0.55f) / 0.45f);
      },
      [this, chip] { scene_.discard(chip); });
}

// Takes over the keeper's face: it switches to the result, swells and is discarded when the swell
// ends, leaving the cell's own view to show the block.
void MergeEffects::pop(scene::Node* face, int result, int step) {
  layout::show_face(*face, result);
  const scene::Color tint = data::Dict_numbers().tint(result);
  const scene::Vec2 centre = face->pos + face->size * 0.5f;
  burst(centre, tint, step);
  if (step >= 2) {
    // Later steps of a chain send a wave out behind the keeper.
    auto wave_node = layout::make_flash(tint, face->pos);
    scene::Node* wave = layer_->add(std::move(wave_node));
    // Step 2 grows the wave to 1.51 times its size; from step 6 on it stays at 1.83.
    const float reach = 0.35f + 0.08f * static_cast<float>(std::min(step, 6));
    scene_.clock().tween(
        kBurst, wave,
        [wave, reach](float t) {
          const float u = linear(t);
          wave->scale = 1 + reach * u;
          wave->tint = wave->tint.with_alpha(0.6f * (1 - u));
        },
        [this, wave] { scene_.discard(wave); });
  }
  // The face is drawn over the wave and the sparks.
  scene::Node* top = layer_->add(layer_->detach(face));
  const float peak = layout::pop_for(step);
  scene_.clock().tween(
      kPop, top,
      [top, peak](float t) {
        // At step 1 the peak is 0.155, so the scale reaches 1.155 at 35% of the time and falls
        // back to 1 along a square curve.
        const float u = linear(t);
        // Up fast to the overshoot, then settle back to the cell's size.
        top->scale =
            u < 0.35f ? 1 + peak * (u / 0.35f) : 1 + peak * std::pow(1 - (u - 0.35f) / 0.65f, 2);
      },
      [this, top] { scene_.discard(top); });
}

void MergeEffects::burst(scene::Vec2 centre, scene::Color tint, int step) {
  const int n = layout::sparks_for(step);
  const float reach = 52 + 6 * static_cast<float>(std::min(step, 6));
  for (int i = 0; i < n; ++i) {
    // Evenly round, every other spark a little further and smaller.
    const double angle = 2 * std::numbers::pi * (i + 0.5 * (step % 2)) / n;
    // Even sparks fly the full reach at size 14, odd ones 72% of it at size 10. At step 1 that is
    // 58 and about 42, counted from a start 30 out from the centre.
    const float far = reach * (i % 2 == 0 ? 1.0f : 0.72f);
    const scene::Vec2 dir{static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
    const float size = i % 2 == 0 ? 14.0f : 10.0f;
    scene::Node* spark = layer_->add(layout::make_spark(tint, centre, size));
    const scene::Vec2 start = spark->pos + dir * 30.0f;
    scene_.clock().tween(
        kBurst, spark,
        [spark, start, dir, far](float t) {
          const float u = linear(t);
          const float out = 1 - (1 - u) * (1 - u);
          spark->pos = start + dir * (far * out);
          spark->scale = 1 - 0.6f * u;
          spark->tint = spark->tint.with_alpha(1 - u * u);
        },
        [this, spark] { scene_.discard(spark); });
  }
}

// Ends the previous shot first, so one face at most is in flight. The points are cell centres,
// turned into corners by the half tile. No callback ends the tween: the face rests at its goal
// until end_shot.
void MergeEffects::follow_shot(scene::Vec2 from, scene::Vec2 to, int id, double duration) {
  end_shot();
  const scene::Vec2 half{43, 43};
  shot_ = layer_->add(layout::make_face(id, from - half));
  scene::tween_pos(scene_.clock(), shot_, from - half, to - half, duration);
}

void MergeEffects::end_shot() {
  if (shot_ == nullptr) return;
  scene_.discard(shot_);
  shot_ = nullptr;
}

void MergeEffects::exchange(data::Cell a, int id_a, data::Cell b, int id_b, double travel,
                            double settle) {
  const scene::Vec2 pa = top_left(a);
  const scene::Vec2 pb = top_left(b);
  const scene::Vec2 d = pb - pa;
  // The floor of 1 avoids a division by zero when both cells are the same.
  const float length = std::max(1.0f, std::hypot(d.x, d.y));
  // Square to the line between the cells, so the two pass side by side.
  const scene::Vec2 side = scene::Vec2{-d.y / length, d.x / length} * 46.0f;
  struct Leg {
    scene::Vec2 from;
    scene::Vec2 to;
    int id;
    scene::Vec2 bow;
  };
  for (Leg leg : {Leg{pa, pb, id_a, side}, Leg{pb, pa, id_b, side * -1.0f}}) {
    leg.bow = within_board(leg.from, leg.to, leg.bow);
    scene::Node* face = layer_->add(layout::make_face(leg.id, leg.from));
    scene_.clock().tween(
        travel, face,
        [face, leg](float t) {
          const float u = linear(t);
          // s starts and stops gently, and arc is 0 at both ends and 1 halfway, so the faces leave
          // and land exactly on the cells and shrink to 0.82 as they pass.
          const float s = u * u * (3 - 2 * u);
          const auto arc = static_cast<float>(std::sin(std::numbers::pi * s));
          face->pos = leg.from + (leg.to - leg.from) * s + leg.bow * arc;
          face->scale = 1 - 0.18f * arc;
        },
        [this, face, settle] {
          // The face covers its new cell for the settle time before it goes.
          scene_.clock().after(settle, face, [this, face] { scene_.discard(face); });
        });
  }
}

void MergeEffects::refuse(int lane, const std::array<int, 8>& ids) {
  // A shake still running in this lane is ended first; otherwise its nodes would lose their entry
  // in shakes_.
  calm(lane);
  scene::Node* column = frame_.require("Lane_column" + std::to_string(lane));
  const scene::Vec2 rest = column_rest_[lane];
  // The lane's blocks shake with it, drawn by faces while their views keep still.
  scene::Node* blocks = layer_->add(scene::make_group("Lane_shake", {0, 0}, {0, 0}));
  for (int row = 1; row <= 7; ++row) {
    // Rows count from 1, so ids[0] is not read, and an id of 0 has no block to draw.
    if (ids[static_cast<std::size_t>(row)] == 0) continue;
    blocks->add(layout::make_face(ids[static_cast<std::size_t>(row)], top_left({lane, row})));
    cell_view(lane, row).stood_in = true;
  }
  scene::Node* warning = layer_->add(layout::make_refusal(rest));
  shakes_[static_cast<std::size_t>(lane)] = {blocks, warning};
  scene_.clock().tween(
      kShake, blocks,
      [column, warning, blocks, rest](float t) {
        const float u = linear(t);
        // Three quick swings that die away.
        const auto swing = static_cast<float>(10 * std::sin(6 * std::numbers::pi * u) * (1 - u));
        // Column, faces and warning share one offset. The first swing peaks near 9.2 at a twelfth
        // of the time, and the factor 1 - u brings the last to 0.
        column->pos = rest + scene::Vec2{swing, 0};
        blocks->pos = {swing, 0};
        warning->pos = column->pos;
        warning->tint = warning->tint.with_alpha(1 - u * u);
      },
      [this, lane] { calm(lane); });
}

scene::Node& MergeEffects::cell_view(int lane, int row) const {
  return *frame_.require("btn_" + std::to_string(lane) + "_" + std::to_string(row));
}

// Serves both the natural end and a restart. An empty entry means nothing is shaking; otherwise
// the column returns to rest, both nodes go and the lane's views stop being stood in for.
void MergeEffects::calm(int lane) {
  Shake& s = shakes_[static_cast<std::size_t>(lane)];
  if (s.blocks == nullptr) return;
  frame_.require("Lane_column" + std::to_string(lane))->pos =
      column_rest_[static_cast<std::size_t>(lane)];
  scene_.discard(s.blocks);
  scene_.discard(s.warning);
  s = {};
  for (int row = 1; row <= 7; ++row) cell_view(lane, row).stood_in = false;
}

}  // namespace board
