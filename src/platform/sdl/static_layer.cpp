#include "platform/sdl/static_layer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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
// Frames an item stays at rest before the layer takes it: a score counting
// up, a pulse's steps, would otherwise draw the layer anew at each step.
constexpr int kRestingFrames = 6;
// Frames an item stays at rest before the base layer takes it: long enough
// that blocks which move every turn stay out, and the base outlives layers.
constexpr int kSettledFrames = 180;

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
  // The box round the turned rectangle.
  const float a = item.rotation * std::numbers::pi_v<float> / 180;
  const float c = std::abs(std::cos(a));
  const float s = std::abs(std::sin(a));
  const float w = c * r.w + s * r.h;
  const float h = s * r.w + c * r.h;
  const scene::Vec2 centre = r.centre();
  return grown({centre.x - w / 2, centre.y - h / 2, w, h}, kEdge);
}

// Moves per-item flags to the items' new places; how many stay flagged.
std::size_t carry(std::vector<bool>& flags, std::vector<bool>& scratch, std::size_t items,
                  const scene::ItemsAtRest& rest) {
  scratch.assign(items, false);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items; ++i) {
    const std::size_t was = rest.was(i);
    if (was != scene::ItemsAtRest::kNone && flags[was]) {
      scratch[i] = true;
      ++kept;
    }
  }
  flags.swap(scratch);
  return kept;
}

// An opaque upright rectangle: filled, so the same pixels however clipped.
bool filled(const scene::DrawItem& item) {
  return item.kind == scene::DrawItem::Kind::Box && item.color.a == 255 && item.radius < 0.5f &&
         item.border_width <= 0 && std::fmod(item.rotation, 360.0f) == 0;
}

scene::Rect joined(const scene::Rect& a, const scene::Rect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  const float left = std::min(a.x, b.x);
  const float top = std::min(a.y, b.y);
  return {left, top, std::max(a.x + a.w, b.x + b.w) - left, std::max(a.y + a.h, b.y + b.h) - top};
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
  stale_ = {};
  std::fill(held_.begin(), held_.end(), false);
}

void StaticLayer::drop_base() {
  base_count_ = 0;
  std::fill(in_base_.begin(), in_base_.end(), false);
}

void StaticLayer::carry_over(const scene::DrawList& list, const scene::ItemsAtRest& rest,
                             const Viewport& vp, const Reach& reach) {
  const std::size_t items = list.size();
  // The pixels of a held item that changed or went are stale.
  scratch_.assign(held_.size(), false);
  for (std::size_t i = 0; i < items; ++i)
    if (const std::size_t was = rest.was(i); was < scratch_.size()) scratch_[was] = true;
  for (std::size_t j = 0; j < held_.size(); ++j)
    if (held_[j] && !scratch_[j]) stale_ = joined(stale_, extents_[j]);
  scratch_still_.assign(items, 0);
  scratch_extents_.resize(items);
  for (std::size_t i = 0; i < items; ++i) {
    const std::size_t was = rest.was(i);
    if (was != scene::ItemsAtRest::kNone && was < extents_.size()) {
      scratch_still_[i] = std::min(still_for_[was] + 1, kSettledFrames);
      scratch_extents_[i] = extents_[was];
    } else {
      const std::optional<scene::Rect> measured = reach(list[i]);
      scratch_extents_[i] = measured ? grown(*measured, kEdge) : extent(list[i], vp, w_, h_);
    }
  }
  still_for_.swap(scratch_still_);
  extents_.swap(scratch_extents_);
  count_ = carry(held_, scratch_, items, rest);
  if (carry(in_base_, scratch_, items, rest) != base_count_) drop_base();
}

bool StaticLayer::under(const std::vector<bool>& in, std::size_t item) const {
  for (std::size_t i = 0; i < item; ++i)
    if (!in[i] && extents_[i].overlaps(extents_[item])) return true;
  return false;
}

void StaticLayer::update(const scene::DrawList& list, const scene::ItemsAtRest& rest,
                         const Viewport& vp, int out_w, int out_h, SDL_Color clear,
                         const Painter& paint, const Reach& reach) {
  if (!usable_) return;
  if (out_w != w_ || out_h != h_) {
    texture_.reset();
    base_.reset();
    w_ = out_w;
    h_ = out_h;
    drop();
    drop_base();
    // Every place was measured on the old output.
    extents_.clear();
  }
  carry_over(list, rest, vp, reach);
  // A held item now under one outside the layer leaves it, and so in turn
  // any held item over it.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!held_[i] || !under(held_, i)) continue;
    held_[i] = false;
    --count_;
    stale_ = joined(stale_, extents_[i]);
    if (in_base_[i]) drop_base();
  }
  for (std::size_t i = 0; i < list.size() && base_count_ > 0; ++i)
    if (in_base_[i] && under(in_base_, i)) drop_base();
  if (count_ == 0) drop();
  if (!blank_ && stale_.w > 0 && !mend(list, clear, paint)) {
    give_up();
    return;
  }
  stale_ = {};
  // In draw order, so each joins over those before it; any it goes under in
  // the list would have been drawn over it, and kept it out.
  joining_.clear();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (held_[i] || still_for_[i] < kRestingFrames || under(held_, i)) continue;
    held_[i] = true;
    ++count_;
    joining_.push_back(i);
  }
  if (joining_.empty()) return;
  bool ready = false;
  if (blank_) {
    ready = start_anew(list, clear, paint);
  } else if (target(texture_)) {
    for (std::size_t i : joining_) paint(list[i]);
    ready = true;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  if (!ready) give_up();
}

void StaticLayer::give_up() {
  // Drawing straight to the output still works, only slower.
  SDL_SetRenderTarget(renderer_, nullptr);
  usable_ = false;
  forget_textures();
}

void StaticLayer::backdrop(SDL_Color clear, const SDL_Rect* area) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  if (area == nullptr)
    SDL_RenderClear(renderer_);
  else
    SDL_RenderFillRect(renderer_, area);
}

void StaticLayer::from_base(SDL_Color clear, const SDL_Rect* area) {
  if (base_count_ == 0)
    backdrop(clear, area);
  else
    SDL_RenderCopy(renderer_, base_.get(), area, area);
}

bool StaticLayer::mend(const scene::DrawList& list, SDL_Color clear, const Painter& paint) {
  // SDL's blenders round a pixel by where it falls in a run, so an item
  // drawn again must be drawn whole: the place grows round every item it
  // cuts, but for opaque rectangles, which are filled, not blended.
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!held_[i] || in_base_[i] || filled(list[i]) || !extents_[i].overlaps(stale_)) continue;
      const scene::Rect wider = joined(stale_, extents_[i]);
      grew = grew || wider.w > stale_.w || wider.h > stale_.h;
      stale_ = wider;
    }
  }
  // Whole pixels round the stale place, inside the output.
  const int left = std::max(0, static_cast<int>(std::floor(stale_.x)));
  const int top = std::max(0, static_cast<int>(std::floor(stale_.y)));
  const int right = std::min(w_, static_cast<int>(std::ceil(stale_.x + stale_.w)));
  const int bottom = std::min(h_, static_cast<int>(std::ceil(stale_.y + stale_.h)));
  if (right <= left || bottom <= top) return true;
  const SDL_Rect area{left, top, right - left, bottom - top};
  const scene::Rect place{static_cast<float>(left), static_cast<float>(top),
                          static_cast<float>(area.w), static_cast<float>(area.h)};
  if (!target(texture_)) return false;
  SDL_RenderSetClipRect(renderer_, &area);
  from_base(clear, &area);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (held_[i] && !in_base_[i] && extents_[i].overlaps(place)) paint(list[i]);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  return true;
}

bool StaticLayer::start_anew(const scene::DrawList& list, SDL_Color clear, const Painter& paint) {
  blank_ = false;
  // Every item of the base joins a layer made anew, since only items of the
  // base come before and touch one; the items settled since join the base
  // first, so the next layer made anew starts from them too.
  settling_.clear();
  for (std::size_t i : joining_) {
    if (in_base_[i] || still_for_[i] < kSettledFrames || under(in_base_, i)) continue;
    in_base_[i] = true;
    settling_.push_back(i);
  }
  if (!settling_.empty()) {
    if (!target(base_)) return false;
    if (base_count_ == 0) backdrop(clear, nullptr);
    for (std::size_t i : settling_) paint(list[i]);
    base_count_ += settling_.size();
  }
  if (!target(texture_)) return false;
  from_base(clear, nullptr);
  for (std::size_t i : joining_)
    if (!in_base_[i]) paint(list[i]);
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
