#pragma once

#include <cstdint>

#include "scene/geometry.h"

namespace scene {

// Where an edge of a box goes when the screen is not the design's 576 x 1024.
enum class Pin : std::uint8_t {
  None,    // as built: with the parent, or with the box's other edge when that is pinned
  Design,  // where it was built in the design space, as the top bar is
  Screen,  // with the screen's own edge on that side, into any inset
  Middle,  // with the board between the top bar and the bottom rows: half the extra height
  Bottom,  // with the bottom rows: the whole extra height
};

struct Pins {
  Pin left = Pin::None;
  Pin top = Pin::None;
  Pin right = Pin::None;
  Pin bottom = Pin::None;
  // A modal panel takes every tap on the screen, not only those on its box.
  bool swallow_screen = false;

  bool any() const {
    return left != Pin::None || top != Pin::None || right != Pin::None || bottom != Pin::None;
  }
  // Every edge on the screen's: a backdrop, a shade.
  static Pins whole_screen() { return {Pin::Screen, Pin::Screen, Pin::Screen, Pin::Screen, false}; }
  // Moved as a whole with the middle: a panel, centred, and its taps.
  static Pins panel() { return {Pin::None, Pin::Middle, Pin::None, Pin::None, true}; }
  static Pins with_middle() { return {Pin::None, Pin::Middle, Pin::None, Pin::None, false}; }
  static Pins with_bottom() { return {Pin::None, Pin::Bottom, Pin::None, Pin::None, false}; }
};

// The design space on a screen: always 576 wide, and as tall as the
// screen's shape makes it, from 1024 (9:16) to 1250 (about 9:21), inside
// the safe area. The top bar keeps its place at the top, the bottom rows
// move down by the extra height and the board and the panels by half of it;
// the screen around the design space (insets, and the sides of wider
// shapes) shows the backdrop and the shades.
struct Shape {
  static constexpr float kWidth = 576;
  static constexpr float kMinHeight = 1024;
  static constexpr float kMaxHeight = 1250;

  float height = kMinHeight;
  // The whole screen in design units: x and y at or below 0.
  Rect screen{0, 0, kWidth, kMinHeight};

  float extra() const { return height - kMinHeight; }
  // Where a box built at `built` (root coordinates, the design's own
  // shape) goes; `moved` is how far its parents went, which an edge
  // without a pin follows.
  Rect place(const Rect& built, const Pins& pins, Vec2 moved) const;

  friend bool operator==(const Shape&, const Shape&) = default;
};

// A shape and its place on an output of some pixel size.
struct ScreenFit {
  Shape shape;
  float scale = 1;  // output pixels per design unit
  Vec2 origin;      // output pixels of the design space's (0, 0)
};

// The design space on an output of out_w x out_h pixels with the safe-area
// insets `safe` (pixels): 576 x 1024 at least fits the safe area, scaled
// as large as it can be, the height then grows to the safe area's up to
// 1250, and the design space is centred in the safe area.
ScreenFit fit_screen(float out_w, float out_h, Insets safe = {});

}  // namespace scene
