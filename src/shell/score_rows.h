#pragma once

#include <cstddef>
#include <string>

#include "scene/node.h"

// The ranked rows of a leaderboard card, shared by every board drawn in the game.
namespace shell::score_rows {

constexpr float kCardW = 504;
constexpr float kRowH = 48;

scene::Node* text(scene::Node& parent, const std::string& name, scene::Vec2 pos, scene::Vec2 size,
                  const std::string& words, float font, scene::Color color, bool bold,
                  scene::HAlign align = scene::HAlign::Center);
// A row `<prefix>Row_<rank>` at `y` of the card; the player's own is outlined in gold.
void add_row(scene::Node& card, const std::string& prefix, std::size_t rank,
             const std::string& player, long long score, bool mine, float y);
// The columns' captions `<prefix>rankHead`, `playerHead`, `scoreHead` at `y`.
void add_header(scene::Node& card, const std::string& prefix, float y);

}  // namespace shell::score_rows
