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
  layer_.forget_texture();
}

namespace {

// An opaque upright box over the whole design space: nothing under it shows.
// An opaque, upright, square-cornered box over the whole output.
bool covers(const scene::DrawItem& item, const Viewport& vp, int out_w, int out_h) {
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
  const std::size_t resting = resting_.update(list);
  if (layer_.count() > resting || !layer_.made_for(out_w, out_h)) layer_.drop();
  // Items that came to rest after those in the layer are drawn over it, once.
  if (resting > layer_.count() && layer_.begin(out_w, out_h)) {
    draw_items(list, layer_.count(), resting, vp, out_w, out_h);
    layer_.end(resting);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (layer_.count() > 0) layer_.copy();
  draw_items(list, layer_.count(), list.size(), vp, out_w, out_h);
  boxes_.end_frame();
}

void SdlRenderer::draw_items(const scene::DrawList& list, std::size_t from, std::size_t to,
                             const Viewport& vp, int out_w, int out_h) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // A clear costs a pass over every pixel: skipped under an opaque backdrop
  // that covers the whole output.
  if (from == 0 && (list.empty() || !covers(list.front(), vp, out_w, out_h))) {
    SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, kBackdrop.a);
    SDL_RenderClear(renderer_);
  }
  for (std::size_t i = from; i < to; ++i) draw_item(list[i], vp);
}

void SdlRenderer::draw_item(const scene::DrawItem& item, const Viewport& vp) {
  switch (item.kind) {
    case scene::DrawItem::Kind::Box:
      boxes_.paint({to_sdl(vp.to_output(item.rect)), item.radius * vp.scale, item.rotation,
                    to_sdl(item.color), item.border_width * vp.scale, to_sdl(item.border_color)});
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
