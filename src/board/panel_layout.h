#pragma once

#include <memory>
#include <string>

#include "scene/node.h"

// Building blocks shared by the game screen's panels and popups.
namespace board::panel_layout {

// A full-screen modal group, hidden at rest, over a shade of its own (so the
// shade's alpha does not fade what the panel holds).
std::unique_ptr<scene::Node> make_panel(const std::string& name, int z);
// A rounded card with a thin gold rim.
scene::Node* add_card(scene::Node& parent, const std::string& name, scene::Rect box);
scene::Node* add_caption(scene::Node& parent, const std::string& name, scene::Rect box,
                         const std::string& text, float font, scene::Color color,
                         bool bold = false);
// Grows the button's hit area evenly to a fingertip where its box is smaller.
void reach_fingertip(scene::Node& button);
// A rounded button with a centred caption named `name` + "_caption".
scene::Node* add_button(scene::Node& parent, const std::string& name, scene::Rect box,
                        const std::string& caption, scene::Color fill, scene::Color ink,
                        float font);

}  // namespace board::panel_layout
