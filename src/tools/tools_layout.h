#pragma once

#include "scene/anim.h"
#include "scene/node.h"

// Looks of the tools: the hammer panel and its explosion, the swap panel
// with its markers, the hint card, and the key frames of their animations.
namespace tools::tools_layout {

// Where the hammer panel's sprites rest, in the board frame.
inline constexpr scene::Vec2 kBigHammerRest{131, 238};
// The hammer panel waits under the blocks, so the resting hammer hides no
// label, and rises over them for the smash.
inline constexpr int kZHammerWaiting = 0;
inline constexpr int kZHammerSmashing = 1;
inline constexpr scene::Vec2 kSmashEffect1Rest{205, 286};
inline constexpr scene::Vec2 kSmashEffect2Rest{140, 288};
// Off-screen parking places of the idle explosion and swap markers.
inline constexpr scene::Vec2 kExplosionPark{-200, 0};
inline constexpr scene::Vec2 kMarkerPark{-300, 0};

// Node_hammer in the board frame: the big hammer, the smash effects and
// btn_hammer_back; hidden.
scene::Node* build_hammer(scene::Node& frame);
// Sprite_explosion1 in the board frame, hidden and parked.
scene::Node* build_explosion(scene::Node& frame);
// Node_swap in the board frame: the two markers and btn_swap_back; hidden.
scene::Node* build_swap(scene::Node& frame);
// Node_communication on the screen: the card that says diamonds are short; hidden.
scene::Node* build_hint(scene::Node& screen);
// Node_undo on the screen: the owner of the undo's animations, and the layer
// its block travels in from the cell to the preview.
scene::Node* build_undo(scene::Node& screen);

// The strike swing of the big hammer, and the idle pulse of the smash effects.
void build_hammer_anims(scene::Node& panel, scene::Anim& hammer1, scene::Anim& hammer2);
// The banner's arrival and its pulsing hint, and the two markers' pulse.
void build_swap_anims(scene::Node& panel, scene::Anim& swap1, scene::Anim& swap2,
                      scene::Anim& border1, scene::Anim& border2);
// The arrow of the hint bobbing toward the video button.
void build_arrow_anim(scene::Node& hint, scene::Anim& arrow);

}  // namespace tools::tools_layout
