#pragma once

#include <SDL.h>

#include <filesystem>

#include "platform/log.h"
#include "platform/sdl/box_painter.h"
#include "platform/sdl/picture_painter.h"
#include "platform/sdl/static_layer.h"
#include "platform/sdl/text_painter.h"
#include "platform/sdl/viewport.h"
#include "scene/draw_list.h"
#include "scene/resting.h"

namespace platform {

// Draws the game's draw lists onto one SDL renderer, whatever its output
// size: the design space shaped for it (see fit_output), the screen around
// it the backdrop's colour. Items at rest are drawn once into a static layer
// and copied from it frame after frame (see StaticLayer).
class SdlRenderer {
 public:
  // `surface_format`: the pixel format of the surface a software renderer
  // without a window draws on (see output_format).
  SdlRenderer(SDL_Renderer* renderer, const std::filesystem::path& assets, Log& log,
              Uint32 surface_format = SDL_PIXELFORMAT_UNKNOWN);

  // Draws `list` over the whole output, the backdrop round the design space; does not present.
  void draw(const scene::DrawList& list);
  // The design space's place in the current output.
  Viewport viewport() const;
  // After the render device was lost: every texture is made anew.
  void forget_textures();

 private:
  void draw_item(const scene::DrawItem& item, const Viewport& viewport);

  SDL_Renderer* renderer_;
  BoxPainter boxes_;
  TextPainter text_;
  PicturePainter pictures_;
  scene::ItemsAtRest at_rest_;
  StaticLayer layer_;
};

}  // namespace platform
