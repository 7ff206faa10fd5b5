/*
 * Builds the nodes that the merge and shot effects animate, and holds the numbers that grow with a
 * chain's step. The makers return detached nodes, owned by the caller until added to a parent,
 * with tints and labels looked up in the catalogue by block id. Nodes meant to be scaled get their
 * pivot in the middle, so they grow and shrink in place.
 */
#include "board/merge_effects_layout.h"

#include <algorithm>
#include <string>

#include "board/block_style.h"
#include "board/style.h"
#include "data/catalogue.h"
#include "data/comma_sep.h"

namespace board::merge_effects_layout {

namespace {

using scene::Color;
using scene::Node;
using scene::Rect;
using scene::Vec2;

}  // namespace

// The group sits at the frame's origin, so positions on the layer are frame positions. It must
// exist before MergeEffects is constructed, which looks it up by this name.
Node* build(Node& frame) {
  return frame.add(scene::make_group("Node_mergeEffects", {0, 0}, {0, 0}));
}

std::unique_ptr<Node> make_face(int id, Vec2 top_left) {
  auto face = scene::make_group("Face_block", top_left, {style::kCell, style::kCell});
  face->pivot = face->size * 0.5f;
  face->draw_box = true;
  face->radius = style::kRadius;
  // The tiles' darker lip, so a face cannot be told from the block it carries.
  auto lip = scene::make_group("Face_lip", {0, style::kCell - 16}, {style::kCell, 16});
  lip->draw_box = true;
  lip->radius = 8;
  lip->tint = Color{0, 0, 0, 56};
  face->add(std::move(lip));
  auto label = scene::make_label("Face_label", {0, 0}, {style::kCell, style::kCell - 6}, "",
                                 style::kTileText);
  label->bold = true;
  face->add(std::move(label));
  // Comes after the label is added, because show_face searches the children for it and uses it
  // without a null check.
  show_face(*face, id);
  return face;
}

void add_ring(Node& face) {
  auto ring = scene::make_sprite("Face_ring", "block_ring", face.size * 0.5f, face.size);
  // Full white keeps the ring picture's own colours.
  ring->tint = Color{255, 255, 255, 255};
  face.add(std::move(ring));
}

// Changes an existing face in place, so a keeper can turn into its result without a new node. The
// text colour is chosen again because it depends on the tint.
void show_face(Node& face, int id) {
  const Color tint = data::Dict_numbers().tint(id);
  face.tint = tint;
  // The face's own label: faces are many, so it is found by kind, not by name.
  Node* label = nullptr;
  for (const auto& child : face.children())
    if (child->kind() == scene::NodeKind::Label) label = child.get();
  label->text = data::Dict_numbers().label(id);
  label->text_color = label_color_for(tint);
}

std::unique_ptr<Node> make_spark(Color tint, Vec2 centre, float size) {
  // Positions are corners, so half the size is taken off to centre the spark.
  auto spark = scene::make_group("Face_spark", centre - Vec2{size / 2, size / 2}, {size, size});
  spark->pivot = spark->size * 0.5f;
  spark->draw_box = true;
  spark->radius = size * 0.3f;
  spark->tint = tint;
  spark->border_width = 2;
  spark->border_color = Color{255, 255, 255, 150};
  return spark;
}

std::unique_ptr<Node> make_points(int id, std::int64_t points, Vec2 centre) {
  const Color tint = data::Dict_numbers().tint(id);
  const std::string text = "+" + data::comma_sep(points);
  // The chip widens with its text: six characters give 34 + 6 * 15 = 124. A radius of half the
  // height rounds the ends fully.
  const Vec2 size{34 + 15 * static_cast<float>(text.size()), 40};
  auto chip = scene::make_group("Face_points", centre - size * 0.5f, size);
  chip->pivot = size * 0.5f;
  chip->draw_box = true;
  chip->radius = size.y / 2;
  chip->tint = tint;
  chip->border_width = 2;
  chip->border_color = Color{255, 255, 255, 220};
  auto label = scene::make_label("Face_pointsLabel", {0, 0}, size, text, 24);
  label->bold = true;
  label->text_color = label_color_for(tint);
  chip->add(std::move(label));
  return chip;
}

std::unique_ptr<Node> make_flash(Color tint, Vec2 top_left) {
  auto wave = scene::make_group("Face_flash", top_left, {style::kCell, style::kCell});
  wave->pivot = wave->size * 0.5f;
  wave->draw_box = true;
  wave->radius = style::kRadius + 6;
  // The same 0.6 at which the wave's fade begins, so its first frame shows no jump.
  wave->tint = tint.with_alpha(0.6f);
  return wave;
}

std::unique_ptr<Node> make_refusal(Vec2 top_left) {
  constexpr Vec2 kSize{90, 646};
  constexpr float kBar = 5;
  const Color warning = Color::hex("ff4f6d");
  auto frame = scene::make_group("Lane_refusal", top_left, kSize);
  auto wash = scene::make_group("Lane_refusal_wash", {0, 0}, kSize);
  wash->draw_box = true;
  wash->radius = style::kRadius;
  wash->tint = warning.with_alpha(0.18f);
  frame->add(std::move(wash));
  // A frame of four bars: a box's rim can never be more opaque than its fill.
  const Rect bars[] = {{0, 0, kBar, kSize.y},
                       {kSize.x - kBar, 0, kBar, kSize.y},
                       {0, 0, kSize.x, kBar},
                       {0, kSize.y - kBar, kSize.x, kBar}};
  // Bars run the full height and width and overlap at the corners; the right one starts at x = 85,
  // the lower one at y = 641.
  for (const Rect& r : bars) {
    auto bar = scene::make_group("Lane_refusal_bar", {r.x, r.y}, {r.w, r.h});
    bar->draw_box = true;
    bar->radius = kBar / 2;
    bar->tint = warning;
    frame->add(std::move(bar));
  }
  return frame;
}

// Step 1 gives 8 sparks, step 6 and later 18. The count stays even, so long and short sparks
// alternate all the way round.
int sparks_for(int n) {
  return 6 + 2 * std::min(n, 6);
}

// The overshoot is a share of the face's size: 0.155 at step 1, capped at 0.33 from step 6.
float pop_for(int n) {
  return 0.12f + 0.035f * static_cast<float>(std::min(n, 6));
}

}  // namespace board::merge_effects_layout
