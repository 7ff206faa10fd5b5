#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/viewport.h"
#include "scene/draw_list.h"
#include "scene/resting.h"

namespace platform {

// The picture of items at rest, kept in a target texture of the output's
// size and copied under each frame in one plain copy; the frame draws only
// the other items over it. An item at rest joins the layer when no item
// drawn before it outside the layer touches it, nor any in the layer drawn
// after it: drawing the layer first then gives the pixels of drawing every
// item in order. Drawn in the output's own pixel format, so the copy is
// exact.
class StaticLayer {
 public:
  // `format`: the output's pixel format; SDL_PIXELFORMAT_UNKNOWN (or a
  // renderer without target textures) keeps no layer.
  StaticLayer(SDL_Renderer* renderer, Uint32 format);

  // Lets go of the picture when an item in it changed or the output did,
  // then picks the items at rest that join it; `added` gets them in draw
  // order.
  void plan(const scene::DrawList& list, const scene::ItemsAtRest& rest, const Viewport& vp,
            int out_w, int out_h, std::vector<std::size_t>& added);
  bool holds(std::size_t item) const { return item < held_.size() && held_[item]; }
  bool empty() const { return count_ == 0; }
  // Turns drawing to the layer, made anew (the backdrop `clear` over it)
  // when it holds nothing; false when there can be no layer.
  bool begin(SDL_Color clear);
  // Back to the output.
  void end() { SDL_SetRenderTarget(renderer_, nullptr); }
  // The layer over the whole output, replacing what is there.
  void copy();
  // Textures die with a lost render device.
  void forget_texture() {
    texture_.reset();
    drop();
  }

 private:
  void drop();
  // Whether an item outside the layer, drawn before `item`, may touch it.
  bool under_moving(std::size_t item) const;

  SDL_Renderer* renderer_;
  Uint32 format_;
  bool usable_;
  TexturePtr texture_;
  int w_ = 0;
  int h_ = 0;
  std::size_t count_ = 0;
  bool blank_ = true;  // holds none of the items drawn in it so far
  // By item of the last list: in the layer, and where its pixels may land.
  std::vector<bool> held_;
  std::vector<scene::Rect> extents_;
};

// The pixel format a layer for this renderer's output takes: the window
// surface's for a software renderer of a window, the renderer's first for
// an accelerated one, `surface_format` for a software renderer of a surface.
Uint32 output_format(SDL_Renderer* renderer, Uint32 surface_format);

}  // namespace platform
