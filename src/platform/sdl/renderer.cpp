#include "platform/sdl/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/box_painter.h"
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

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const std::filesystem::path& assets, Log& log)
    : renderer_(renderer),
      text_(renderer, locate_fonts(log), log),
      pictures_(renderer, assets, log) {}

Viewport SdlRenderer::viewport() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return fit_output(w, h);
}

void SdlRenderer::forget_textures() {
  text_.forget_textures();
  pictures_.forget_textures();
}

void SdlRenderer::draw(const scene::DrawList& list) {
  const Viewport vp = viewport();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, kBackdrop.a);
  SDL_RenderClear(renderer_);
  for (const scene::DrawItem& item : list) draw_item(item, vp);
}

void SdlRenderer::draw_item(const scene::DrawItem& item, const Viewport& vp) {
  switch (item.kind) {
    case scene::DrawItem::Kind::Box:
      paint_box(renderer_,
                {to_sdl(vp.to_output(item.rect)), item.radius * vp.scale, item.rotation,
                 to_sdl(item.color), item.border_width * vp.scale, to_sdl(item.border_color)});
      break;
    case scene::DrawItem::Kind::Text:
      text_.paint(item, vp);
      break;
    case scene::DrawItem::Kind::Picture:
      if (!pictures_.paint(item, vp)) {
        const float radius = std::min(item.rect.w, item.rect.h) * 0.15f * vp.scale;
        paint_box(
            renderer_,
            {to_sdl(vp.to_output(item.rect)), radius, item.rotation, to_sdl(item.color), 0, {}});
      }
      break;
  }
}

}  // namespace platform
