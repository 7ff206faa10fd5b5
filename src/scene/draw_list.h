#pragma once

#include <string>
#include <vector>

#include "scene/geometry.h"

namespace scene {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// One backend-neutral drawing command, in design coordinates. `rect` is the
// box before rotation; rotation (degrees, clockwise) turns it about its centre.
struct DrawItem {
  enum class Kind { Box, Text, Picture };
  Kind kind = Kind::Box;
  Rect rect;
  float rotation = 0;
  Color color;
  // How much the frames around the item scale it beyond its laid-out size:
  // 1 at rest, other values mostly while something pops in or pulses.
  float scale = 1;
  // Box
  float radius = 0;
  float border_width = 0;
  Color border_color;
  // Text
  std::string text;
  float font_size = 18;
  bool bold = false;
  HAlign halign = HAlign::Center;
  VAlign valign = VAlign::Center;
  // Picture
  std::string picture;

  friend bool operator==(const DrawItem&, const DrawItem&) = default;
};

using DrawList = std::vector<DrawItem>;

}  // namespace scene
