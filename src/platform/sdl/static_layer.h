#pragma once

#include <SDL.h>

#include <cstddef>
#include <functional>
#include <optional>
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
// item in order. An item that changes, goes, or comes under one outside
// leaves the layer, and only the place it covered is drawn anew; but a
// small one on the move under a large one at rest is drawn in the layer,
// its place drawn anew each frame. Drawn in the output's own pixel format,
// so the copy is exact.
class StaticLayer {
 public:
  using Painter = std::function<void(const scene::DrawItem&)>;
  // Where an item's pixels land, in output pixels, when its painter knows
  // it better than the layer's own bound (text, whose glyphs it measures).
  using Reach = std::function<std::optional<scene::Rect>(const scene::DrawItem&)>;

  // `format`: the output's pixel format; SDL_PIXELFORMAT_UNKNOWN (or a
  // renderer without target textures) keeps no layer.
  StaticLayer(SDL_Renderer* renderer, Uint32 format);

  // Lets go of the picture when an item in it changed or the output did,
  // picks the items at rest that join it and draws them into it with
  // `paint`, over the backdrop `clear` when the layer is made anew.
  void update(const scene::DrawList& list, const scene::ItemsAtRest& rest, const Viewport& vp,
              int out_w, int out_h, SDL_Color clear, const Painter& paint, const Reach& reach);
  bool holds(std::size_t item) const { return item < held_.size() && held_[item]; }
  bool empty() const { return count_ == 0; }
  // The layer over the whole output, replacing what is there.
  void copy();
  // Textures die with a lost render device.
  void forget_textures() {
    texture_.reset();
    drop();
  }

 private:
  void drop();
  // Takes each item's state from where it was in the last list, and where
  // its pixels land (unchanged at rest) or measures it anew.
  void carry_over(const scene::DrawList& list, const scene::ItemsAtRest& rest, const Viewport& vp,
                  const Reach& reach);
  // Holds the small items on the move under large ones at rest, their
  // places to be drawn anew.
  void hold_moving(const scene::DrawList& list, const Viewport& vp);
  // Whether an item outside `in`, drawn before `item`, may touch it.
  bool under(const std::vector<bool>& in, std::size_t item) const;
  // Keeps no layer from now on, after a texture could not be had.
  void give_up();
  // The backdrop over `area` of the target (all of it when null).
  void backdrop(SDL_Color clear, const SDL_Rect* area);
  // Turns drawing to `texture`, made when it is not; false when it cannot be.
  bool target(TexturePtr& texture);
  // The whole pixels round `r` inside the output.
  scene::Rect on_pixels(const scene::Rect& r) const;
  // SDL's blenders round a pixel by where it falls in a run, so an item
  // drawn again must be drawn whole: a stale place grows round every held
  // item of `in` it cuts, but for a box's filled parts. Whether it grew.
  bool grow_round_cut(const scene::DrawList& list, const Viewport& vp, const std::vector<bool>& in,
                      scene::Rect& place) const;
  // Stale places on whole pixels, grown, and those that share pixels joined.
  void settle_places(const scene::DrawList& list, const Viewport& vp);
  // Draws the stale places anew: the backdrop there and every held item
  // that touches one, clipped to it.
  bool mend(const scene::DrawList& list, const Viewport& vp, SDL_Color clear, const Painter& paint);
  // Draws a layer made anew: the backdrop and the items joining.
  bool start_anew(const scene::DrawList& list, SDL_Color clear, const Painter& paint);

  SDL_Renderer* renderer_;
  Uint32 format_;
  bool usable_;
  TexturePtr texture_;
  int w_ = 0;
  int h_ = 0;
  std::size_t count_ = 0;
  bool blank_ = true;  // holds none of the items drawn in it so far
  // Where items that left the layer were drawn in it, to be drawn anew.
  std::vector<scene::Rect> stale_;
  // By item of the last list: in the layer, where its pixels may land, and
  // for how many frames (up to those that let it join) it has been at rest.
  std::vector<bool> held_;
  std::vector<scene::Rect> extents_;
  std::vector<int> still_for_;
  std::vector<std::size_t> joining_;
  std::vector<bool> scratch_;
  std::vector<int> scratch_still_;
  std::vector<scene::Rect> scratch_extents_;
};

// The pixel format a layer for this renderer's output takes: the window
// surface's for a software renderer of a window, the renderer's first for
// an accelerated one, `surface_format` for a software renderer of a surface.
Uint32 output_format(SDL_Renderer* renderer, Uint32 surface_format);

}  // namespace platform
