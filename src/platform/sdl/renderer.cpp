/*
 * Draws a frame from a draw list: the layer is brought up to date first, then the background is
 * laid down, then the items the layer does not hold are painted in list order. Both the layer and
 * the frame paint through draw_item, which hands each item to the box, text or picture painter.
 * The viewport is worked out afresh for each frame and turns design-space rectangles into output
 * pixels.
 */
#include "platform/sdl/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/font_locator.h"

namespace platform {

namespace {

// The game's backdrop, under every screen and round the design space.
constexpr SDL_Color kBackdrop{27, 31, 59, 255};

SDL_Color to_sdl(scene::Color c) {
  return {c.r, c.g, c.b, c.a};
}

SDL_FRect to_sdl(const scene::Rect& r) {
  return {r.x, r.y, r.w, r.h};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const std::filesystem::path& assets, Log& log,
                         Uint32 surface_format)
    : renderer_(renderer),
      boxes_(renderer),
      text_(renderer, locate_fonts(log), log),
      pictures_(renderer, assets, log),
      layer_(renderer, output_format(renderer, surface_format)) {}

Viewport SdlRenderer::viewport() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return fit_output(w, h);
}

void SdlRenderer::forget_textures() {
  boxes_.forget_textures();
  text_.forget_textures();
  pictures_.forget_textures();
  layer_.forget_textures();
}

namespace {

// An opaque upright box over the whole design space: nothing under it shows.
// An opaque, upright, square-cornered box over the whole output.
bool covers(const scene::DrawItem& item, const Viewport& vp, int out_w, int out_h) {
  // Whole turns count as upright, so 360 passes; 90 does not, even where the turned box would
  // still cover the output.
  if (item.kind != scene::DrawItem::Kind::Box || item.color.a != 255 || item.radius >= 0.5f ||
      std::fmod(item.rotation, 360.0f) != 0)
    return false;
  const scene::Rect r = vp.to_output(item.rect);
  return r.x <= 0 && r.y <= 0 && r.x + r.w >= static_cast<float>(out_w) &&
         r.y + r.h >= static_cast<float>(out_h);
}

}  // namespace

void SdlRenderer::draw(const scene::DrawList& list) {
  const Viewport vp = viewport();
  int out_w = 0;
  int out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  // Must come before the layer's update, which reads at_rest_ for this same list.
  at_rest_.update(list);
  layer_.update(
      list, at_rest_, vp, out_w, out_h, kBackdrop,
      [this, &vp](const scene::DrawItem& item) { draw_item(item, vp); },
      [this, &vp](const scene::DrawItem& item) -> std::optional<scene::Rect> {
        // Only text gets a measured reach; for the other kinds the layer is given none.
        if (item.kind != scene::DrawItem::Kind::Text) return std::nullopt;
        return text_.reach(item, vp);
      });
  // A clip left set would cut off the layer's copy and the items drawn after it.
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (!layer_.empty()) {
    // The copy takes the place of the clear, so the backdrop colour is passed to the layer's
    // update above.
    layer_.copy();
  } else if (list.empty() || !covers(list.front(), vp, out_w, out_h)) {
    // A clear costs a pass over every pixel: skipped under an opaque backdrop
    // that covers the whole output.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, kBackdrop.a);
    SDL_RenderClear(renderer_);
  }
  // List order is paint order: later items land on top of earlier ones.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!layer_.holds(i)) draw_item(list[i], vp);
  boxes_.end_frame();
}

void SdlRenderer::draw_item(const scene::DrawItem& item, const Viewport& vp) {
  switch (item.kind) {
    case scene::DrawItem::Kind::Box:
      boxes_.paint(box_shape(item, vp));
      break;
    case scene::DrawItem::Kind::Text:
      text_.paint(item, vp);
      break;
    case scene::DrawItem::Kind::Picture:
      if (!pictures_.paint(item, vp)) {
        const float radius = std::min(item.rect.w, item.rect.h) * 0.15f * vp.scale;
        boxes_.paint(
            {to_sdl(vp.to_output(item.rect)), radius, item.rotation, to_sdl(item.color), 0, {}});
      }
      break;
  }
}

}  // namespace platform
