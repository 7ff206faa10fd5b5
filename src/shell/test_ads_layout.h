#pragma once

#include "scene/node.h"

// Looks of the desktop test adverts, over the whole app.
namespace shell::test_ads_layout {

// The full-screen video card with its countdown and close button, added to `root`.
scene::Node* build_card(scene::Node& root);
// The banner strip along the bottom, added to `root`.
scene::Node* build_banner(scene::Node& root);

}  // namespace shell::test_ads_layout
