#pragma once

#include <SDL.h>

#include <array>
#include <map>

#include "platform/sdl/lru_cache.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/viewport.h"
#include "scene/draw_list.h"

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

// A box item in output pixels.
BoxShape box_shape(const scene::DrawItem& item, const Viewport& vp);

// Draws boxes. An upright box without a border, nearly every box a frame
// holds, is plain rectangles and four corners copied from a white disc made
// once per radius (every radius up to 64 px kept) and tinted at copy time;
// opaque rectangles are filled without blending, large translucent ones
// copied from tiles of their colour. A bordered upright box is
// drawn the same way, its rim's corners from discs or rings of the same
// making, so the rim is one even outline. Turned boxes are triangles.
class BoxPainter {
 public:
  explicit BoxPainter(SDL_Renderer* renderer) : renderer_(renderer) {}

  void paint(const BoxShape& box);
  // The squares an upright box's rounded corners are copied into (none for
  // square corners): SDL blends a copy clipped otherwise than one drawn
  // whole, while the rest, filled, gets the same pixels however clipped.
  static std::array<SDL_Rect, 4> corner_squares(const BoxShape& box);
  // After each frame: lets go of the large discs that frame did not draw.
  void end_frame();
  // Textures die with a lost render device.
  void forget_textures() {
    discs_.clear();
    round_discs_.clear();
    rings_.clear();
    tiles_.clear();
  }

 private:
  struct RoundDisc {
    TexturePtr texture;
    bool drawn = false;
  };
  void paint_plain(const BoxShape& box);
  void paint_rimmed(const BoxShape& box, float border);
  struct Edges {
    int left;
    int top;
    int right;
    int bottom;
  };
  // An upright rectangle of whole pixels.
  void fill(SDL_Color color, int x0, int y0, int x1, int y1);
  SDL_Texture* tile(SDL_Color color);
  // The four quarters of a texture of side 2r into the box's corners.
  void copy_corners(SDL_Texture* texture, SDL_Color tint, Edges box, int r);
  SDL_Texture* disc(int radius);
  SDL_Texture* ring(int radius, int width);
  // A disc, or with `ring` a ring of that width.
  TexturePtr make_disc(int radius, int ring = 0) const;

  SDL_Renderer* renderer_;
  LruCache<int, TexturePtr> discs_{64};
  LruCache<int, TexturePtr> rings_{32};
  LruCache<int, TexturePtr> tiles_{4};
  std::map<int, RoundDisc> round_discs_;
};

}  // namespace platform
