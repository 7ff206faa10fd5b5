#pragma once

#include <SDL.h>

#include "platform/sdl/picture_turner.h"
#include "platform/sdl/sdl_handles.h"

namespace platform {

// Scales and tints pictures on SDL's software renderer. There SDL blends a
// tinted or faded picture on its generic path, and scales a blended one
// through a surface made for the frame: a celebration's glow popping in
// cost as much as an ordinary frame. pixman scales and tints it, bilinear,
// into one kept texture that SDL copies with its plain blend.
class PictureScaler {
 public:
  explicit PictureScaler(SDL_Renderer* renderer) : renderer_(renderer) {}

  // Draws `picture` filling `dst` (output pixels), tinted by `tint`.
  bool paint(const TurnablePicture& picture, const SDL_FRect& dst, SDL_Color tint);
  void forget_textures() {
    scratch_.reset();
    scratch_w_ = 0;
    scratch_h_ = 0;
  }

 private:
  // The kept texture, grown to hold at least w x h.
  SDL_Texture* scratch(int w, int h);
  // A solid mask that tints per channel, as SDL's modulation does; null for none.
  pixman_image_t* mask(SDL_Color tint);

  SDL_Renderer* renderer_;
  TexturePtr scratch_;
  int scratch_w_ = 0;
  int scratch_h_ = 0;
  PixmanImagePtr mask_;
  SDL_Color mask_tint_{};
};

}  // namespace platform
