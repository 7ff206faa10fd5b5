#pragma once

#include "scene/anim.h"
#include "scene/clock.h"
#include "scene/node.h"

// Looks of the game screen's main areas: the top bar, the board with its
// lanes, the preview, the tool bar, the side buttons and the combo praise.
namespace board::home_layout {

// Where the diamond counter's gem stands: rewards fly into it.
inline constexpr scene::Vec2 kCounterGem{472, 34};

// Builds everything under `screen`; returns the board's frame.
scene::Node* build(scene::Node& screen);
// One block tile (a button with its label), as the board and the panels show it.
std::unique_ptr<scene::Node> make_tile(const std::string& name, const std::string& label_name,
                                       scene::Vec2 pos);
// A block picture centred at `centre` with a text child named "Label".
std::unique_ptr<scene::Node> make_block_sprite(const std::string& name, scene::Vec2 centre,
                                               float size, bool with_label);
// The merge-effect sprite set `scn_anims`: twelve hidden block pictures.
std::unique_ptr<scene::Node> make_scn_anims();
// Key frames of the combo praise.
void build_combo_anims(scene::Node& screen, scene::Anim& combo1, scene::Anim& gems);

}  // namespace board::home_layout
