#pragma once

#include <cstdint>
#include <memory>

#include "scene/geometry.h"
#include "scene/node.h"

// Looks of what the board adds around the merge and shot effects: labelled
// block faces that carry the merging blocks, sparks, flashes and the lane
// that refuses a shot.
namespace board::merge_effects_layout {

// The layer over the merge-effect copies, added to the board's frame.
scene::Node* build(scene::Node& frame);
// A block face with its label, of the board's tile size, scaling about its middle.
std::unique_ptr<scene::Node> make_face(int id, scene::Vec2 top_left);
// The light outline of a block on its way into the keeper, over `face`.
void add_ring(scene::Node& face);
// Gives a face another block.
void show_face(scene::Node& face, int id);
// A small spark of the block's tint, centred at `centre`.
std::unique_ptr<scene::Node> make_spark(scene::Color tint, scene::Vec2 centre, float size);
// A ring around a cell, flashed by a chain's later steps.
std::unique_ptr<scene::Node> make_flash(scene::Color tint, scene::Vec2 top_left);
// What a merge scored, "+N" on a chip of the new block's tint, centred at `centre`.
std::unique_ptr<scene::Node> make_points(int id, std::int64_t points, scene::Vec2 centre);
// The warning frame over a lane that refused a shot.
std::unique_ptr<scene::Node> make_refusal(scene::Vec2 top_left);

// How many sparks a merge throws, and how far a face overshoots when it
// pops, at the chain's step `n` (1 for a turn's first merge).
int sparks_for(int n);
float pop_for(int n);

}  // namespace board::merge_effects_layout
