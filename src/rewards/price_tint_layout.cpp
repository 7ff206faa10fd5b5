/*
 * Maps whether a tool can be paid for to its price's colour.
 */
#include "rewards/price_tint_layout.h"

#include "board/style.h"

namespace rewards::price_tint_layout {

scene::Color price_color(bool affordable) {
  return affordable ? style::gold() : scene::Color::hex("ff8fa3");
}

}  // namespace rewards::price_tint_layout
