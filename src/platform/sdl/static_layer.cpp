#include "platform/sdl/static_layer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/sdl/box_painter.h"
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
// An item on the move is drawn in the layer, its place mended each frame,
// when it is this small against the output and an item at rest over it is
// this many times larger than the place mended: a badge pulsing under a
// popup's shade would otherwise keep the shade, and all over it, out of
// the layer.
constexpr float kMovingShare = 1.0f / 48;
constexpr float kCoverRatio = 16;
// Stale places beyond this many are drawn anew as one.
constexpr std::size_t kMostPlaces = 8;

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

float area(const scene::Rect& r) {
  return r.w * r.h;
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
  stale_.clear();
  std::fill(held_.begin(), held_.end(), false);
}

void StaticLayer::carry_over(const scene::DrawList& list, const scene::ItemsAtRest& rest,
                             const Viewport& vp, const Reach& reach) {
  const std::size_t items = list.size();
  // The pixels of a held item that changed or went are stale.
  scratch_.assign(held_.size(), false);
  for (std::size_t i = 0; i < items; ++i)
    if (const std::size_t was = rest.was(i); was < scratch_.size()) scratch_[was] = true;
  for (std::size_t j = 0; j < held_.size(); ++j)
    if (held_[j] && !scratch_[j]) stale_.push_back(extents_[j]);
  scratch_still_.assign(items, 0);
  scratch_extents_.resize(items);
  for (std::size_t i = 0; i < items; ++i) {
    const std::size_t was = rest.was(i);
    if (was != scene::ItemsAtRest::kNone && was < extents_.size()) {
      scratch_still_[i] = std::min(still_for_[was] + 1, kRestingFrames);
      scratch_extents_[i] = extents_[was];
    } else {
      const std::optional<scene::Rect> measured = reach(list[i]);
      scratch_extents_[i] = measured ? grown(*measured, kEdge) : extent(list[i], vp, w_, h_);
    }
  }
  still_for_.swap(scratch_still_);
  extents_.swap(scratch_extents_);
  count_ = carry(held_, scratch_, items, rest);
}

void StaticLayer::hold_moving(const scene::DrawList& list, const Viewport& vp) {
  const float small = kMovingShare * static_cast<float>(w_) * static_cast<float>(h_);
  // Held items and those that may join: what the place would be mended among.
  scratch_.resize(list.size());
  for (std::size_t i = 0; i < list.size(); ++i)
    scratch_[i] = held_[i] || still_for_[i] >= kRestingFrames;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const scene::Rect& place = extents_[i];
    if (held_[i] || area(place) > small) continue;
    float cover = 0;
    for (std::size_t j = i + 1; j < list.size(); ++j)
      if (still_for_[j] >= kRestingFrames && extents_[j].overlaps(place))
        cover = std::max(cover, area(extents_[j]));
    if (cover < kCoverRatio * area(place)) continue;
    scene::Rect mended = on_pixels(place);
    grow_round_cut(list, vp, scratch_, mended);
    if (kCoverRatio * area(mended) > cover) continue;
    held_[i] = true;
    scratch_[i] = true;
    ++count_;
    stale_.push_back(place);
  }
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
    w_ = out_w;
    h_ = out_h;
    drop();
    // Every place was measured on the old output.
    extents_.clear();
  }
  carry_over(list, rest, vp, reach);
  if (!blank_) hold_moving(list, vp);
  // A held item now under one outside the layer leaves it, and so in turn
  // any held item over it.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!held_[i] || !under(held_, i)) continue;
    held_[i] = false;
    --count_;
    stale_.push_back(extents_[i]);
  }
  if (count_ == 0) drop();
  if (!blank_ && !stale_.empty() && !mend(list, vp, clear, paint)) {
    give_up();
    return;
  }
  stale_.clear();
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

scene::Rect StaticLayer::on_pixels(const scene::Rect& r) const {
  const float left = std::max(0.0f, std::floor(r.x));
  const float top = std::max(0.0f, std::floor(r.y));
  const float right = std::min(static_cast<float>(w_), std::ceil(r.x + r.w));
  const float bottom = std::min(static_cast<float>(h_), std::ceil(r.y + r.h));
  return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

bool StaticLayer::grow_round_cut(const scene::DrawList& list, const Viewport& vp,
                                 const std::vector<bool>& in, scene::Rect& place) const {
  bool grown = false;
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!in[i] || !extents_[i].overlaps(place)) continue;
      const scene::DrawItem& item = list[i];
      scene::Rect wider = place;
      if (item.kind == scene::DrawItem::Kind::Box && std::fmod(item.rotation, 360.0f) == 0) {
        for (const SDL_Rect& c : BoxPainter::corner_squares(box_shape(item, vp))) {
          const scene::Rect corner{static_cast<float>(c.x), static_cast<float>(c.y),
                                   static_cast<float>(c.w), static_cast<float>(c.h)};
          if (c.w > 0 && corner.overlaps(wider)) wider = joined(wider, corner);
        }
      } else {
        wider = joined(wider, extents_[i]);
      }
      wider = on_pixels(wider);
      if (wider.w > place.w || wider.h > place.h) grew = grown = true;
      place = wider;
    }
  }
  return grown;
}

void StaticLayer::settle_places(const scene::DrawList& list, const Viewport& vp) {
  for (scene::Rect& place : stale_) place = on_pixels(place);
  std::erase_if(stale_, [](const scene::Rect& r) { return r.w <= 0 || r.h <= 0; });
  if (stale_.size() > kMostPlaces) {
    scene::Rect all{};
    for (const scene::Rect& place : stale_) all = joined(all, place);
    stale_.assign(1, all);
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (scene::Rect& place : stale_) changed = grow_round_cut(list, vp, held_, place) || changed;
    // Places that share pixels become one, so no pixel is drawn twice.
    for (std::size_t a = 0; a < stale_.size(); ++a) {
      for (std::size_t b = a + 1; b < stale_.size(); ++b) {
        if (!stale_[a].overlaps(stale_[b])) continue;
        stale_[a] = joined(stale_[a], stale_[b]);
        stale_.erase(stale_.begin() + static_cast<std::ptrdiff_t>(b));
        changed = true;
        b = a;
      }
    }
  }
}

bool StaticLayer::mend(const scene::DrawList& list, const Viewport& vp, SDL_Color clear,
                       const Painter& paint) {
  settle_places(list, vp);
  if (stale_.empty()) return true;
  if (!target(texture_)) return false;
  for (const scene::Rect& place : stale_) {
    const SDL_Rect area{static_cast<int>(place.x), static_cast<int>(place.y),
                        static_cast<int>(place.w), static_cast<int>(place.h)};
    SDL_RenderSetClipRect(renderer_, &area);
    backdrop(clear, &area);
    for (std::size_t i = 0; i < list.size(); ++i)
      if (held_[i] && extents_[i].overlaps(place)) paint(list[i]);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  return true;
}

bool StaticLayer::start_anew(const scene::DrawList& list, SDL_Color clear, const Painter& paint) {
  blank_ = false;
  if (!target(texture_)) return false;
  backdrop(clear, nullptr);
  for (std::size_t i : joining_) paint(list[i]);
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
