#pragma once

#include <SDL.h>
#include <pixman.h>

#include <cstdint>

#include "platform/sdl/picture_turner.h"

namespace platform {

// A solid pixman mask that tints what is drawn through it per channel, so
// colour and alpha scale as SDL's modulation does; the last tint is kept.
class TintMask {
 public:
  // Null for no tint at all.
  pixman_image_t* get(SDL_Color tint) {
    if (tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255) return nullptr;
    if (mask_ && tint.r == tint_.r && tint.g == tint_.g && tint.b == tint_.b && tint.a == tint_.a)
      return mask_.get();
    const pixman_color_t c{wide(tint.r), wide(tint.g), wide(tint.b), wide(tint.a)};
    mask_.reset(pixman_image_create_solid_fill(&c));
    if (mask_) pixman_image_set_component_alpha(mask_.get(), 1);
    tint_ = tint;
    return mask_.get();
  }

 private:
  // pixman's channels are 16 bits; an 8-bit value v is v * 257.
  static std::uint16_t wide(Uint8 v) { return static_cast<std::uint16_t>(v * 257); }

  PixmanImagePtr mask_;
  SDL_Color tint_{};
};

}  // namespace platform
