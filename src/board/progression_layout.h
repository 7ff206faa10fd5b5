#pragma once

#include "scene/anim.h"
#include "scene/node.h"

// Looks of the new-block and removed-block notices and the popup holder.
namespace board::progression_layout {

// The holder Node_Scn_Instances, added to the screen.
scene::Node* build_holder(scene::Node& screen);
// A hidden notice panel (Node_NewMax or Node_NewMin) with its button, added to the screen.
scene::Node* build_notice(scene::Node& screen, const std::string& name, const std::string& button,
                          const std::string& caption, const std::string& button_caption);
void build_notice_anims(scene::Node& notice, scene::Anim& rotate_ray, scene::Anim& scale);

}  // namespace board::progression_layout
