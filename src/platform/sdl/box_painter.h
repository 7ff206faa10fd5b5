#pragma once

#include <SDL.h>

#include "platform/sdl/lru_cache.h"
#include "platform/sdl/sdl_handles.h"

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

// Draws boxes. An upright box without a border, nearly every box a frame
// holds, is plain rectangles and four corners copied from a white disc made
// once per radius and tinted at copy time; opaque rectangles are filled
// without blending. Turned and bordered boxes have triangles for corners.
class BoxPainter {
 public:
  explicit BoxPainter(SDL_Renderer* renderer) : renderer_(renderer) {}

  void paint(const BoxShape& box);
  // Textures die with a lost render device.
  void forget_textures() { discs_.clear(); }

 private:
  void paint_plain(const BoxShape& box);
  SDL_Texture* disc(int radius);

  SDL_Renderer* renderer_;
  LruCache<int, TexturePtr> discs_{48};
};

}  // namespace platform
