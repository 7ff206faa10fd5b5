#pragma once

#include <array>

#include "scene/anim.h"
#include "scene/geometry.h"
#include "scene/node.h"

// Looks of the new-block popup, in its own 576-wide frame.
namespace board::new_block_popup_layout {

// One picture of the block row: its place before and after the climb.
struct RowPlace {
  scene::Vec2 from;
  scene::Vec2 to;
  float scale_from;
  float scale_to;
};

// Sprite_Max1 to Sprite_Max4: the row moves 168 px to the left and the
// new block takes the raised centre place.
inline constexpr std::array<RowPlace, 4> kClimb{{
    {{120, 421}, {-48, 421}, 1, 1},
    {{288, 400}, {120, 421}, 1.5f, 1},
    {{456, 421}, {288, 400}, 1, 1.5f},
    {{624, 421}, {456, 421}, 1, 1},
}};

// Shows one picture of the block row in its stand-in, kept inside the card.
void show_in_card(const scene::Node& block, scene::Node& shown);
// Builds the popup's shade, card, labels, block row, buttons and waiting overlay.
void build(scene::Node& popup);
void build_anims(scene::Node& popup, scene::Anim& rotate_ray, scene::Anim& arrow, scene::Anim& goal,
                 scene::Anim& loading);

}  // namespace board::new_block_popup_layout
