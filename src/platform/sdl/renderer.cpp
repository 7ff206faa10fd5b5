#include "platform/sdl/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/font_locator.h"

namespace platform {

namespace {

constexpr SDL_Color kLetterbox{10, 11, 16, 255};
constexpr SDL_Color kBackdrop{22, 24, 36, 255};

SDL_Color to_sdl(scene::Color c) {
  return {c.r, c.g, c.b, c.a};
}

SDL_FRect to_sdl(const scene::Rect& r) {
  return {r.x, r.y, r.w, r.h};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, float design_w, float design_h,
                         const std::filesystem::path& assets, Log& log)
    : renderer_(renderer),
      design_w_(design_w),
      design_h_(design_h),
      boxes_(renderer),
      text_(renderer, locate_fonts(log), log),
      pictures_(renderer, assets, log) {}

Viewport SdlRenderer::viewport() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return fit_design(design_w_, design_h_, w, h);
}

void SdlRenderer::forget_textures() {
  boxes_.forget_textures();
  text_.forget_textures();
  pictures_.forget_textures();
}

namespace {

// An opaque upright box over the whole design space: nothing under it shows.
bool covers(const scene::DrawItem& item, float design_w, float design_h) {
  return item.kind == scene::DrawItem::Kind::Box && item.color.a == 255 && item.radius < 0.5f &&
         std::fmod(item.rotation, 360.0f) == 0 && item.rect.x <= 0 && item.rect.y <= 0 &&
         item.rect.x + item.rect.w >= design_w && item.rect.y + item.rect.h >= design_h;
}

}  // namespace

void SdlRenderer::draw(const scene::DrawList& list) {
  const Viewport vp = viewport();
  int out_w = 0;
  int out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);

  // Whatever slides out of the design space stays out of the letterbox.
  const scene::Rect area = vp.area();
  const int left = static_cast<int>(std::floor(area.x));
  const int top = static_cast<int>(std::floor(area.y));
  const SDL_Rect clip{left, top, static_cast<int>(std::ceil(area.x + area.w)) - left,
                      static_cast<int>(std::ceil(area.y + area.h)) - top};
  // A clear of the whole output costs a pass over every pixel: only the
  // letterbox's bars are filled, around the whole pixels the design space
  // covers, and the backdrop only when nothing opaque covers it.
  const int inner_left = static_cast<int>(std::lround(area.x));
  const int inner_top = static_cast<int>(std::lround(area.y));
  const int inner_right = static_cast<int>(std::lround(area.x + area.w));
  const int inner_bottom = static_cast<int>(std::lround(area.y + area.h));
  const SDL_Rect bars[4] = {
      {0, 0, out_w, inner_top},
      {0, inner_bottom, out_w, out_h - inner_bottom},
      {0, inner_top, inner_left, inner_bottom - inner_top},
      {inner_right, inner_top, out_w - inner_right, inner_bottom - inner_top}};
  SDL_SetRenderDrawColor(renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
  }
  SDL_RenderSetClipRect(renderer_, &clip);
  if (list.empty() || !covers(list.front(), design_w_, design_h_)) {
    SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, kBackdrop.a);
    SDL_RenderFillRect(renderer_, &clip);
  }

  for (const scene::DrawItem& item : list) draw_item(item, vp);
  boxes_.end_frame();
  SDL_RenderSetClipRect(renderer_, nullptr);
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
