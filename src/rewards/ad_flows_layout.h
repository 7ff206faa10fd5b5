#pragma once

#include "scene/anim.h"
#include "scene/node.h"

// Looks of the play-ad panel, the advert break and the play-ad button's
// attention animations.
namespace rewards::ad_flows_layout {

// Node_btnPlayAd with its Label and btn_PlayAd_back, hidden, added to the screen.
scene::Node* build_play_ad_panel(scene::Node& screen);
// Node_adBreak, hidden, added to the screen.
scene::Node* build_break_panel(scene::Node& screen);
void build_loading_anim(scene::Node& break_panel, scene::Anim& loading);
// Adds the "free" badge to the play-ad button and the key frames of both loops.
void build_attention(scene::Node& play_ad, scene::Anim& free_icon, scene::Anim& show_ads);

}  // namespace rewards::ad_flows_layout
