#pragma once

#include <SDL.h>

#include <cstddef>

#include "platform/sdl/sdl_handles.h"

namespace platform {

// The picture of the items at the front of the draw list that are at rest,
// kept in a target texture of the output's size and copied under each frame
// in one plain copy. Drawn in the output's own pixel format, its pixels are
// the ones drawing those items straight to the output gives.
class StaticLayer {
 public:
  // `format`: the output's pixel format; SDL_PIXELFORMAT_UNKNOWN (or a
  // renderer without target textures) keeps no layer.
  StaticLayer(SDL_Renderer* renderer, Uint32 format);

  // Items of the list the layer holds, from the first.
  std::size_t count() const { return count_; }
  bool made_for(int w, int h) const { return w == w_ && h == h_; }
  // Lets go of the picture: an item in it changed, or the output did.
  void drop() { count_ = 0; }
  // Turns drawing to the layer, made for an output of w x h when it is not;
  // false when there can be no layer.
  bool begin(int w, int h);
  // Back to the output, the layer holding `count` items.
  void end(std::size_t count);
  // The layer over the whole output, replacing what is there.
  void copy();
  // Textures die with a lost render device.
  void forget_texture() {
    texture_.reset();
    count_ = 0;
  }

 private:
  SDL_Renderer* renderer_;
  Uint32 format_;
  bool usable_;
  TexturePtr texture_;
  int w_ = 0;
  int h_ = 0;
  std::size_t count_ = 0;
};

// The pixel format a layer for this renderer's output takes: the window
// surface's for a software renderer of a window, the renderer's first for
// an accelerated one, `surface_format` for a software renderer of a surface.
Uint32 output_format(SDL_Renderer* renderer, Uint32 surface_format);

}  // namespace platform
