/*
 * Each paint maps output pixels back onto the picture's raster and has pixman write the scaled,
 * tinted result straight into a locked streaming texture, of which only the used corner is copied
 * to the output. The texture and the tint mask are kept between calls, so paints of similar size
 * and the same tint make neither again.
 */
#include "platform/sdl/picture_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {

// The kept texture grows in steps, so a pop-in does not remake it each frame.
constexpr int kGrowth = 64;

// Rounds up to a multiple of kGrowth: 64 stays 64, 65 becomes 128.
int grown(int needed) {
  return (needed + kGrowth - 1) / kGrowth * kGrowth;
}

// pixman's channels are 16 bits; an 8-bit value v is v * 257.
std::uint16_t wide(Uint8 v) {
  return static_cast<std::uint16_t>(v * 257);
}

}  // namespace

bool PictureScaler::paint(const TurnablePicture& picture, const SDL_FRect& dst, SDL_Color tint) {
  // An empty target counts as drawn, so true here; it also keeps the divisions below from dividing
  // by zero.
  if (dst.w <= 0 || dst.h <= 0) return true;
  const int x0 = static_cast<int>(std::floor(dst.x));
  const int y0 = static_cast<int>(std::floor(dst.y));
  // Whole pixels that dst touches, even partly: x 10.4 and width 20 end at 30.4, so columns 10 to
  // 30, 21 wide.
  const int w = std::clamp(static_cast<int>(std::ceil(dst.x + dst.w)) - x0, 1, 4096);
  const int h = std::clamp(static_cast<int>(std::ceil(dst.y + dst.h)) - y0, 1, 4096);
  SDL_Texture* t = scratch(w, h);
  if (t == nullptr) return false;

  // From a drawn pixel back into the picture.
  const SDL_Surface& raster = *picture.surface;
  const double sx = raster.w / static_cast<double>(dst.w);
  const double sy = raster.h / static_cast<double>(dst.h);
  pixman_f_transform_t back;
  pixman_f_transform_init_scale(&back, sx, sy);
  // Shifts by the fraction lost in flooring, in raster pixels: with dst.x 10.4, x0 10 and sx 2 the
  // offset is -0.8, so sub-pixel motion stays smooth.
  pixman_f_transform_translate(&back, nullptr, (x0 - dst.x) * sx, (y0 - dst.y) * sy);
  pixman_transform_t fixed;
  pixman_transform_from_pixman_f_transform(&fixed, &back);
  PixmanImagePtr source(pixman_image_create_bits(PIXMAN_a8r8g8b8, raster.w, raster.h,
                                                 static_cast<std::uint32_t*>(raster.pixels),
                                                 raster.pitch));
  if (!source) return false;
  pixman_image_set_filter(source.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_set_transform(source.get(), &fixed);

  const SDL_Rect area{0, 0, w, h};
  void* pixels = nullptr;
  int pitch = 0;
  // A lock waits for the copies queued from the texture before.
  if (SDL_LockTexture(t, &area, &pixels, &pitch) != 0) return false;
  PixmanImagePtr out(
      pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, static_cast<std::uint32_t*>(pixels), pitch));
  if (out)
    pixman_image_composite32(PIXMAN_OP_SRC, source.get(), mask(tint), out.get(), 0, 0, 0, 0, 0, 0,
                             w, h);
  // The image points into the locked pixels, so it goes before the unlock takes them away.
  out.reset();
  SDL_UnlockTexture(t);
  const SDL_Rect at{x0, y0, w, h};
  SDL_RenderCopy(renderer_, t, &area, &at);
  return true;
}

SDL_Texture* PictureScaler::scratch(int w, int h) {
  if (scratch_ && w <= scratch_w_ && h <= scratch_h_) return scratch_.get();
  // Neither side shrinks: 70x30 and then 30x70 give 128x64 and then 128x128, which fits both.
  const int nw = std::min(grown(std::max(w, scratch_w_)), 4096);
  const int nh = std::min(grown(std::max(h, scratch_h_)), 4096);
  scratch_.reset(
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, nw, nh));
  if (!scratch_) {
    scratch_w_ = 0;
    scratch_h_ = 0;
    return nullptr;
  }
  SDL_SetTextureBlendMode(scratch_.get(), SDL_BLENDMODE_BLEND);
  scratch_w_ = nw;
  scratch_h_ = nh;
  return scratch_.get();
}

pixman_image_t* PictureScaler::mask(SDL_Color tint) {
  if (tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255) return nullptr;
  if (mask_ && tint.r == mask_tint_.r && tint.g == mask_tint_.g && tint.b == mask_tint_.b &&
      tint.a == mask_tint_.a)
    return mask_.get();
  const pixman_color_t c{wide(tint.r), wide(tint.g), wide(tint.b), wide(tint.a)};
  mask_.reset(pixman_image_create_solid_fill(&c));
  // Without this pixman would use only the mask's alpha, and the tint's colour would be lost.
  if (mask_) pixman_image_set_component_alpha(mask_.get(), 1);
  mask_tint_ = tint;
  return mask_.get();
}

}  // namespace platform
