#include "platform/sdl/picture_turner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace platform {

namespace {

// Above this many output pixels across, a picture is turned at half its size.
constexpr float kHalveAbove = 256;

int whole_pixels(double length) {
  return std::clamp(static_cast<int>(std::ceil(length)), 1, 4096);
}

void set_transform(pixman_image_t* image, const pixman_f_transform_t& f) {
  pixman_transform_t t;
  pixman_transform_from_pixman_f_transform(&t, &f);
  pixman_image_set_transform(image, &t);
}

// pixman's channels are 16 bits; an 8-bit value v is v * 257.
std::uint16_t wide(Uint8 v) {
  return static_cast<std::uint16_t>(v * 257);
}

}  // namespace

std::unique_ptr<TurnablePicture> PictureTurner::prepare(SurfacePtr rasterised) {
  if (!rasterised) return nullptr;
  SurfacePtr s(SDL_ConvertSurfaceFormat(rasterised.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!s) return nullptr;
  auto picture = std::make_unique<TurnablePicture>();
  const float cx = static_cast<float>(s->w) / 2;
  const float cy = static_cast<float>(s->h) / 2;
  float farthest = 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      if ((row[x] >> 24) == 0) continue;
      const float dx = static_cast<float>(x) + 0.5f - cx;
      const float dy = static_cast<float>(y) + 0.5f - cy;
      farthest = std::max(farthest, dx * dx + dy * dy);
    }
  }
  // Half a pixel's diagonal beyond the farthest centre, and one for the filter.
  picture->reach = std::sqrt(farthest) + 1.75f;
  picture->image.reset(pixman_image_create_bits(PIXMAN_a8r8g8b8, s->w, s->h,
                                                static_cast<std::uint32_t*>(s->pixels), s->pitch));
  if (!picture->image) return nullptr;
  pixman_image_set_filter(picture->image.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
  picture->surface = std::move(s);
  return picture;
}

int PictureTurner::reduction(float side) {
  return side > kHalveAbove ? 2 : 1;
}

bool PictureTurner::paint(const TurnablePicture& picture, const SDL_FRect& dst, double degrees,
                          SDL_Color tint) {
  if (dst.w <= 0 || dst.h <= 0) return true;
  const double angle = degrees * std::numbers::pi / 180;
  const double cos = std::cos(angle);
  const double sin = std::sin(angle);
  const double rw = picture.surface->w;
  const double rh = picture.surface->h;
  // Picture pixels to an output pixel.
  const double sx = rw / dst.w;
  const double sy = rh / dst.h;
  const double reach = picture.reach / std::min(sx, sy);
  const int w = whole_pixels(std::min(std::abs(cos) * dst.w + std::abs(sin) * dst.h, 2 * reach));
  const int h = whole_pixels(std::min(std::abs(sin) * dst.w + std::abs(cos) * dst.h, 2 * reach));
  const double cx = dst.x + dst.w / 2;
  const double cy = dst.y + dst.h / 2;
  const int x0 = static_cast<int>(std::lround(cx - w / 2.0));
  const int y0 = static_cast<int>(std::lround(cy - h / 2.0));
  const int k = reduction(std::max(dst.w, dst.h));

  // From a pixel of what is drawn (at 1/k of the output) back into the picture.
  pixman_f_transform_t back;
  const double qx = x0 - cx;
  const double qy = y0 - cy;
  back.m[0][0] = cos * k * sx;
  back.m[0][1] = sin * k * sx;
  back.m[0][2] = (cos * qx + sin * qy) * sx + rw / 2;
  back.m[1][0] = -sin * k * sy;
  back.m[1][1] = cos * k * sy;
  back.m[1][2] = (-sin * qx + cos * qy) * sy + rh / 2;
  back.m[2][0] = 0;
  back.m[2][1] = 0;
  back.m[2][2] = 1;
  set_transform(picture.image.get(), back);

  SDL_Texture* t = target(w, h);
  if (t == nullptr) return false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) return false;
  PixmanImagePtr out(
      pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, static_cast<std::uint32_t*>(pixels), pitch));
  pixman_image_t* tinted = mask(tint);
  if (out && k == 1) {
    pixman_image_composite32(PIXMAN_OP_SRC, picture.image.get(), tinted, out.get(), 0, 0, 0, 0, 0,
                             0, w, h);
  } else if (out) {
    const int hw = w / k + 2;
    const int hh = h / k + 2;
    pixman_image_t* small = half(hw, hh);
    if (small != nullptr) {
      pixman_image_composite32(PIXMAN_OP_SRC, picture.image.get(), tinted, small, 0, 0, 0, 0, 0, 0,
                               hw, hh);
      pixman_image_composite32(PIXMAN_OP_SRC, small, nullptr, out.get(), 0, 0, 0, 0, 0, 0, w, h);
    }
  }
  out.reset();
  SDL_UnlockTexture(t);
  const SDL_Rect at{x0, y0, w, h};
  SDL_RenderCopy(renderer_, t, nullptr, &at);
  return true;
}

void PictureTurner::forget_textures() {
  targets_.clear();
}

SDL_Texture* PictureTurner::target(int w, int h) {
  const auto key = std::make_tuple(w, h);
  if (TexturePtr* t = targets_.find(key)) return t->get();
  TexturePtr made(
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
  if (!made) return nullptr;
  SDL_SetTextureBlendMode(made.get(), SDL_BLENDMODE_BLEND);
  return targets_.put(key, std::move(made)).get();
}

pixman_image_t* PictureTurner::half(int w, int h) {
  const auto key = std::make_tuple(w, h);
  if (PixmanImagePtr* i = halves_.find(key)) return i->get();
  PixmanImagePtr made(pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0));
  if (!made) return nullptr;
  // Read back at twice its size.
  pixman_f_transform_t up;
  pixman_f_transform_init_scale(&up, 0.5, 0.5);
  set_transform(made.get(), up);
  pixman_image_set_filter(made.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
  return halves_.put(key, std::move(made)).get();
}

pixman_image_t* PictureTurner::mask(SDL_Color tint) {
  if (tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255) return nullptr;
  if (mask_ && tint.r == mask_tint_.r && tint.g == mask_tint_.g && tint.b == mask_tint_.b &&
      tint.a == mask_tint_.a)
    return mask_.get();
  // Per channel, so the tint scales colour and alpha as SDL's modulation does,
  // on straight alpha.
  const pixman_color_t c{wide(tint.r), wide(tint.g), wide(tint.b), wide(tint.a)};
  mask_.reset(pixman_image_create_solid_fill(&c));
  if (mask_) pixman_image_set_component_alpha(mask_.get(), 1);
  mask_tint_ = tint;
  return mask_.get();
}

}  // namespace platform
