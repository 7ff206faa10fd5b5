#pragma once

#include "scene/anim.h"
#include "scene/node.h"

// Looks of the big-diamond presentation.
namespace rewards::wallet_layout {

// The hidden panel Node_RewardedAnim, added to the screen.
scene::Node* build_presentation(scene::Node& screen);
void build_big_diamond_anim(scene::Node& panel, scene::Anim& anim);

}  // namespace rewards::wallet_layout
