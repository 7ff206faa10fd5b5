/*
 * Flattens a draw list into one array of 32-bit words, rebuilt on each fill, while the string
 * table lives on between fills. Texts and picture names go through intern, which gives equal
 * strings one id, and text() turns an id back into its string. A pointer from words() holds only
 * until the next fill, which may reallocate the array.
 */
#include "web/draw_buffer.h"

#include <cstring>

namespace web {

namespace {

std::uint32_t rgba(scene::Color c) {
  return std::uint32_t{c.r} << 24 | std::uint32_t{c.g} << 16 | std::uint32_t{c.b} << 8 | c.a;
}

// The float's bits, as the page's Float32Array view reads them (this libc++ has no std::bit_cast).
std::uint32_t word(float f) {
  std::uint32_t w = 0;
  std::memcpy(&w, &f, sizeof w);
  return w;
}

}  // namespace

std::size_t DrawBuffer::fill(const scene::DrawList& list) {
  // A frame never holds more strings than items; the table starts over between frames only.
  if (strings_.size() + list.size() > kMaxStrings) {
    // These change together: an id is an index into strings_, and the new generation says that id
    // 0 may now name another string.
    strings_.clear();
    ids_.clear();
    ++generation_;
  }
  // Zeroing clears the last frame's values, so the words a kind doesn't use read 0.
  words_.assign(list.size() * kWords, 0);
  std::uint32_t* w = words_.data();
  for (const scene::DrawItem& item : list) {
    using Kind = scene::DrawItem::Kind;
    const scene::Rect& r = item.rect;
    w[0] = static_cast<std::uint32_t>(item.kind);
    w[1] = word(r.x);
    w[2] = word(r.y);
    w[3] = word(r.w);
    w[4] = word(r.h);
    w[5] = word(item.rotation);
    w[6] = rgba(item.color);
    w[12] = word(item.scale);
    switch (item.kind) {
      case Kind::Box:
        w[7] = word(item.radius);
        w[8] = word(item.border_width);
        w[9] = rgba(item.border_color);
        break;
      case Kind::Text:
        w[7] = intern(item.text);
        w[8] = word(item.font_size);
        w[9] = item.bold ? 1 : 0;
        w[10] = static_cast<std::uint32_t>(item.halign);
        w[11] = static_cast<std::uint32_t>(item.valign);
        break;
      case Kind::Picture:
        w[7] = intern(item.picture);
        break;
    }
    w += kWords;
  }
  return list.size();
}

const char* DrawBuffer::text(std::uint32_t id) const {
  return id < strings_.size() ? strings_[id].c_str() : nullptr;
}

std::uint32_t DrawBuffer::intern(const std::string& s) {
  if (auto it = ids_.find(s); it != ids_.end()) return it->second;
  const auto id = static_cast<std::uint32_t>(strings_.size());
  strings_.push_back(s);
  ids_.emplace(s, id);
  return id;
}

}  // namespace web
