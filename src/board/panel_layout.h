#pragma once

#include <memory>
#include <string>

#include "board/style.h"
#include "scene/anim.h"
#include "scene/node.h"

// Building blocks shared by the game screen's panels and popups.
namespace board::panel_layout {

// A full-screen modal group, hidden at rest, over a shade of its own (so the
// shade's alpha does not fade what the panel holds).
std::unique_ptr<scene::Node> make_panel(const std::string& name, int z);
// A rounded card with the gold rim every panel has; `rim` recolours it
// (the pink of a dialog that asks before something that cannot be undone).
scene::Node* add_card(scene::Node& parent, const std::string& name, scene::Rect box,
                      scene::Color rim = style::rim());
// A panel's title, in the one style of every panel.
scene::Node* add_title(scene::Node& parent, const std::string& name, scene::Rect box,
                       const std::string& text, float font = style::kPanelTitle);
scene::Node* add_caption(scene::Node& parent, const std::string& name, scene::Rect box,
                         const std::string& text, float font, scene::Color color,
                         bool bold = false);
// The light behind a reward: a soft glow, and over it the rays named `name`
// with a fainter, shorter set turned between them (`name` + "Back"), all
// centred on `centre` and `size` across. Returns the rays.
scene::Node* add_rays(scene::Node& parent, const std::string& name, scene::Vec2 centre, float size);
// Turns the rays of `parent` named `name` slowly, the back set the other way,
// over an animation of `length` seconds that loops without a jump; the glow
// breathes with it.
void track_rays(scene::Anim& anim, scene::Node& parent, const std::string& name, double length);
// Grows the button's hit area evenly to a fingertip where its box is smaller.
void reach_fingertip(scene::Node& button);
// A rounded button with a centred caption named `name` + "_caption".
scene::Node* add_button(scene::Node& parent, const std::string& name, scene::Rect box,
                        const std::string& caption, scene::Color fill, scene::Color ink,
                        float font);

}  // namespace board::panel_layout
