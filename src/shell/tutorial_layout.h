#pragma once

#include "scene/anim.h"
#include "scene/node.h"

// Looks of the tutorial: the text lines, the finger and the shades around the board.
namespace shell::tutorial_layout {

// One press of the finger, in seconds; the finger animations loop on it.
inline constexpr double kFingerLoop = 1.4;

// The hidden panel Node_training, added to the screen.
scene::Node* build(scene::Node& screen);
// The finger pressing the bottom of `lane` (1 to 5), with the wave at its tip.
void build_finger_anim(scene::Node& panel, scene::Anim& anim, int lane);

}  // namespace shell::tutorial_layout
