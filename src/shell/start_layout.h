#pragma once

#include "scene/anim.h"
#include "scene/node.h"

// Looks of the start panel.
namespace shell::start_layout {

// The hidden panel Node_Start with Button_start, added to the screen.
scene::Node* build(scene::Node& screen);
void build_anims(scene::Node& panel, scene::Anim& waiting, scene::Anim& tapped);

}  // namespace shell::start_layout
