#pragma once

#include <string>

#include "scene/anim.h"
#include "scene/node.h"

// Looks of the daily gift panel.
namespace rewards::daily_gift_layout {

// One turn of the rays, and the reveal of the bonus, in seconds.
inline constexpr double kRaysTurn = 8.0;
inline constexpr double kReveal = 0.9;

// The hidden panel Node_dailyGift, added to the screen.
scene::Node* build(scene::Node& screen);
void build_anims(scene::Node& panel, scene::Anim& rays, scene::Anim& reveal);
// The stop button looks pressable only while it is enabled.
void show_stop(scene::Node& btn_DG);
// "Next gift in 5:04:09", from the seconds left.
std::string next_gift_text(int seconds);

}  // namespace rewards::daily_gift_layout
