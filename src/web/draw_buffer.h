#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "scene/draw_list.h"

namespace web {

// The draw list as fixed records of 32-bit words that the page reads through
// typed views of the wasm memory, with no text to parse each frame. Each
// item is kWords words: kind, x, y, w, h, rotation (floats), rgba (0xRRGGBBAA),
// then for a box: radius, border width (floats), border rgba; for a text: the
// text's string id, font size (float), bold, halign, valign; for a picture:
// the picture name's string id; last the item's scale (float, see DrawItem).
// Strings get ids the first time they are seen; the page asks for an id's
// text once.
class DrawBuffer {
 public:
  static constexpr std::size_t kWords = 13;
  // Distinct strings kept before the table starts over (scores run on and on).
  static constexpr std::size_t kMaxStrings = 4096;

  // Fills the words from `list`; the number of items.
  std::size_t fill(const scene::DrawList& list);
  const std::uint32_t* words() const { return words_.data(); }
  // The text of a string id; null for an id not handed out.
  const char* text(std::uint32_t id) const;
  // Counts the times the string table started over: the page forgets its copies then.
  std::uint32_t generation() const { return generation_; }

 private:
  std::uint32_t intern(const std::string& s);

  std::vector<std::uint32_t> words_;
  std::vector<std::string> strings_;
  std::unordered_map<std::string, std::uint32_t> ids_;
  std::uint32_t generation_ = 0;
};

}  // namespace web
