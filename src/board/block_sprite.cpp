/*
 * Dresses a bound block picture from the catalogue: the id's tint and text, with the text colour
 * chosen to contrast with that tint.
 */
#include "board/block_sprite.h"

#include "board/block_style.h"
#include "data/catalogue.h"

namespace board {

BlockSprite bind_block_sprite(scene::Node* sprite) {
  return {sprite, sprite->require("Label")};
}

void show_block(const BlockSprite& b, int id) {
  const scene::Color tint = data::Dict_numbers().tint(id);
  b.sprite->tint = tint;
  b.label->text = data::Dict_numbers().label(id);
  b.label->text_color = label_color_for(tint);
}

}  // namespace board
