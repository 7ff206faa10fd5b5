#pragma once

#include "scene/node.h"

namespace board {

// A block picture with its label, as the popup and the notices show one.
struct BlockSprite {
  scene::Node* sprite = nullptr;
  scene::Node* label = nullptr;
};

// The picture and its "Label" child, which the layout must give it.
BlockSprite bind_block_sprite(scene::Node* sprite);
// The block's tint on the picture and its label text in a colour that reads on it.
void show_block(const BlockSprite& b, int id);

}  // namespace board
