#pragma once

#include "scene/anim.h"
#include "scene/clock.h"
#include "scene/node.h"

// Looks of the two launch screens: nodes, pictures and key frames.
namespace shell::launch_layout {

// The backdrop and the drawn title shared by both screens.
void build_backdrop(scene::Node& screen);
// The title's tiles dropping in.
void build_splash_anim(scene::Node& screen, scene::Anim& anim);
// Loading bar, label and mascot; returns the label.
scene::Node* build_loading(scene::Node& screen);
void build_loading_anim(scene::Node& screen, scene::Anim& anim);
void build_mascot_anim(scene::Node& screen, scene::Anim& anim);
// The bar, as drawn, fills over the whole `wait` rather than its keyed 2 s:
// each segment is drawn no brighter than its share of `elapsed` allows.
void pace_bar(scene::Node& screen, double elapsed, double wait);

}  // namespace shell::launch_layout
