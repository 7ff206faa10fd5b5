/*
 * Turns each draw item into a JSON array, the shared fields first and those of its kind appended,
 * and dumps them all as one compact string.
 */
#include "web/draw_json.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace web {

namespace {

std::uint32_t rgba(scene::Color c) {
  // Red 255, green 128, blue 0 and alpha 255 pack to 0xFF8000FF.
  return std::uint32_t{c.r} << 24 | std::uint32_t{c.g} << 16 | std::uint32_t{c.b} << 8 | c.a;
}

nlohmann::json item_json(const scene::DrawItem& item) {
  using Kind = scene::DrawItem::Kind;
  const scene::Rect& r = item.rect;
  nlohmann::json a = {
      static_cast<int>(item.kind), r.x, r.y, r.w, r.h, item.rotation, rgba(item.color)};
  switch (item.kind) {
    case Kind::Box:
      a.insert(a.end(), {item.radius, item.border_width, rgba(item.border_color)});
      break;
    case Kind::Text:
      a.insert(a.end(), {item.text, item.font_size, item.bold ? 1 : 0,
                         static_cast<int>(item.halign), static_cast<int>(item.valign)});
      break;
    case Kind::Picture:
      a.push_back(item.picture);
      break;
  }
  return a;
}

}  // namespace

std::string draw_list_json(const scene::DrawList& list) {
  nlohmann::json out = nlohmann::json::array();
  for (const scene::DrawItem& item : list) out.push_back(item_json(item));
  // With the replace handler, a text holding invalid UTF-8 gets replacement characters; the
  // default handler would throw and lose the whole frame.
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace web
