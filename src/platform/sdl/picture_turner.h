#pragma once

#include <SDL.h>
#include <pixman.h>

#include <memory>
#include <tuple>
#include <vector>

#include "platform/sdl/lru_cache.h"
#include "platform/sdl/sdl_handles.h"

namespace platform {

struct PixmanImageDeleter {
  void operator()(pixman_image_t* i) const { pixman_image_unref(i); }
};
using PixmanImagePtr = std::unique_ptr<pixman_image_t, PixmanImageDeleter>;

// A picture as rasterised, ready to be turned: ARGB8888 with straight alpha,
// and how far from its centre anything shows, in its own pixels.
struct TurnablePicture {
  SurfacePtr surface;
  float reach = 0;
};

// Turns pictures on SDL's software renderer. There SDL turns bilinearly in
// plain C over the whole turned box, then blends with its slowest blitter
// when the picture is tinted: a celebration's rays cost as much as seventeen
// ordinary frames. pixman's affine bilinear fetch is a generic one, little
// quicker. This turns bilinearly, tint folded in, over only the disc the
// content reaches and without filtering where all four neighbours are
// clear, and copies with SDL's plain blend only the parts of that where
// anything shows. A large picture is turned at half its size and scaled up
// by pixman (a plain scale, which it does fast), which a soft light hides.
class PictureTurner {
 public:
  explicit PictureTurner(SDL_Renderer* renderer) : renderer_(renderer) {}

  // Wraps a rasterised picture; null when it cannot be.
  static std::unique_ptr<TurnablePicture> prepare(SurfacePtr rasterised);
  // How much smaller than `side` output pixels a picture to be turned is rasterised.
  static int reduction(float side);

  // Draws `picture` filling `dst` (output pixels) turned by `degrees`
  // clockwise about its centre, tinted by `tint`.
  bool paint(const TurnablePicture& picture, const SDL_FRect& dst, double degrees, SDL_Color tint);
  void forget_textures();

 private:
  SDL_Texture* target(int w, int h);
  pixman_image_t* half(int w, int h);

  SDL_Renderer* renderer_;
  LruCache<std::tuple<int, int>, TexturePtr> targets_{4};
  LruCache<std::tuple<int, int>, PixmanImagePtr> halves_{4};
  // Per turned row, the runs of columns where anything shows; the output's parts to copy.
  std::vector<Uint8> shows_;
  std::vector<SDL_Rect> bands_;
};

}  // namespace platform
