#include "platform/sdl/static_layer.h"

#include <algorithm>
#include <cmath>

#include "scene/text_metrics.h"

namespace platform {

namespace {

// Soft edges and the rounding of boxes to whole pixels reach this far out.
constexpr float kEdge = 2;
// Text is measured by estimate: its box is taken this much wider and taller
// than its advance widths and font size, and a quarter of the size further
// round for overhanging glyphs.
constexpr float kTextRoom = 1.5f;
constexpr float kGlyphOverhang = 0.25f;
// Frames an item stays at rest before the base layer takes it.
constexpr int kSettledFrames = 30;

scene::Rect grown(const scene::Rect& r, float by) {
  return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

// Where an item's pixels may land, in output pixels: never less than they cover.
scene::Rect extent(const scene::DrawItem& item, const Viewport& vp, int out_w, int out_h) {
  const scene::Rect r = vp.to_output(item.rect);
  const bool turned = std::fmod(item.rotation, 360.0f) != 0;
  if (item.kind == scene::DrawItem::Kind::Text) {
    if (turned) return {0, 0, static_cast<float>(out_w), static_cast<float>(out_h)};
    const float px = item.font_size * vp.scale;
    const auto lines = 1 + std::count(item.text.begin(), item.text.end(), '\n');
    const float w = scene::widest_line(item.text, px, item.bold) * kTextRoom;
    const float h = static_cast<float>(lines) * px * kTextRoom;
    float x = r.x;
    if (item.halign == scene::HAlign::Center) x += (r.w - w) / 2;
    if (item.halign == scene::HAlign::Right) x += r.w - w;
    float y = r.y;
    if (item.valign == scene::VAlign::Center) y += (r.h - h) / 2;
    if (item.valign == scene::VAlign::Bottom) y += r.h - h;
    return grown({x, y, w, h}, px * kGlyphOverhang + kEdge);
  }
  if (!turned) return grown(r, kEdge);
  const float half = std::hypot(r.w, r.h) / 2;
  const scene::Vec2 c = r.centre();
  return grown({c.x - half, c.y - half, 2 * half, 2 * half}, kEdge);
}

}  // namespace

StaticLayer::StaticLayer(SDL_Renderer* renderer, Uint32 format)
    : renderer_(renderer),
      format_(format),
      usable_(format != SDL_PIXELFORMAT_UNKNOWN &&
              SDL_RenderTargetSupported(renderer) == SDL_TRUE) {}

void StaticLayer::drop() {
  count_ = 0;
  blank_ = true;
  std::fill(held_.begin(), held_.end(), false);
}

bool StaticLayer::under_moving(std::size_t item) const {
  for (std::size_t i = 0; i < item; ++i)
    if (!held_[i] && extents_[i].overlaps(extents_[item])) return true;
  return false;
}

void StaticLayer::update(const scene::DrawList& list, const scene::ItemsAtRest& rest,
                         const Viewport& vp, int out_w, int out_h, SDL_Color clear,
                         const Painter& paint) {
  if (!usable_) return;
  if (out_w != w_ || out_h != h_) {
    texture_.reset();
    base_.reset();
    base_count_ = 0;
    w_ = out_w;
    h_ = out_h;
    drop();
  }
  still_for_.resize(list.size(), 0);
  extents_.resize(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    extents_[i] = extent(list[i], vp, out_w, out_h);
    still_for_[i] = rest.at_rest(i) ? std::min(still_for_[i] + 1, kSettledFrames) : 0;
  }
  for (std::size_t i = 0; i < base_count_; ++i)
    if (!rest.at_rest(i)) base_count_ = 0;
  for (std::size_t i = 0; i < held_.size() && count_ > 0; ++i)
    if (held_[i] && (i >= list.size() || !rest.at_rest(i))) drop();
  held_.resize(list.size(), false);
  for (std::size_t i = 0; i < list.size() && count_ > 0; ++i)
    if (held_[i] && under_moving(i)) drop();
  // In draw order, so each joins over those before it; any it goes under in
  // the list would have been drawn over it, and kept it out.
  joining_.clear();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (held_[i] || !rest.at_rest(i) || under_moving(i)) continue;
    held_[i] = true;
    ++count_;
    joining_.push_back(i);
  }
  if (joining_.empty()) return;
  std::size_t from = 0;
  const bool ready = blank_ ? start_anew(list, clear, paint, from) : target(texture_);
  if (!ready) {
    // Drawing straight to the output still works, only slower.
    SDL_SetRenderTarget(renderer_, nullptr);
    usable_ = false;
    forget_textures();
    return;
  }
  for (std::size_t k = from; k < joining_.size(); ++k) paint(list[joining_[k]]);
  SDL_SetRenderTarget(renderer_, nullptr);
}

bool StaticLayer::start_anew(const scene::DrawList& list, SDL_Color clear, const Painter& paint,
                             std::size_t& from) {
  blank_ = false;
  const auto fill = [this, clear] {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
  };
  // A layer made anew holds every item of the front run at rest, so the
  // base's items are the first to join it.
  if (base_count_ == 0) {
    std::size_t settled = 0;
    while (settled < joining_.size() && joining_[settled] == settled &&
           still_for_[settled] >= kSettledFrames)
      ++settled;
    if (settled > 0) {
      if (!target(base_)) return false;
      fill();
      for (std::size_t i = 0; i < settled; ++i) paint(list[i]);
      base_count_ = settled;
    }
  }
  if (!target(texture_)) return false;
  if (base_count_ == 0) {
    fill();
    return true;
  }
  SDL_RenderCopy(renderer_, base_.get(), nullptr, nullptr);
  from = base_count_;
  return true;
}

bool StaticLayer::target(TexturePtr& texture) {
  if (!texture) {
    texture.reset(SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, w_, h_));
    if (!texture) return false;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
  }
  return SDL_SetRenderTarget(renderer_, texture.get()) == 0;
}

void StaticLayer::copy() {
  SDL_RenderCopy(renderer_, texture_.get(), nullptr, nullptr);
}

Uint32 output_format(SDL_Renderer* renderer, Uint32 surface_format) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return SDL_PIXELFORMAT_UNKNOWN;
  if ((info.flags & SDL_RENDERER_SOFTWARE) == 0) {
    if (info.num_texture_formats > 0) return info.texture_formats[0];
    return SDL_PIXELFORMAT_ARGB8888;
  }
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  if (window == nullptr) return surface_format;
  const SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return SDL_PIXELFORMAT_UNKNOWN;
  return surface->format->format;
}

}  // namespace platform
