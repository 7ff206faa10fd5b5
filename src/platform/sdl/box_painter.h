#pragma once

#include <SDL.h>

namespace platform {

// A rounded rectangle in output pixels, turned `rotation` degrees clockwise
// about its centre. Curved and turned edges get a one-pixel soft edge so they
// look anti-aliased on every renderer, the software one included; upright
// boxes land on whole pixels, their straight edges sharp.
struct BoxShape {
  SDL_FRect rect{};
  float radius = 0;
  float rotation = 0;
  SDL_Color fill{};
  float border_width = 0;
  SDL_Color border{};
};

void paint_box(SDL_Renderer* renderer, const BoxShape& box);

}  // namespace platform
