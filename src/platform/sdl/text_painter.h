#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <tuple>
#include <utility>

#include "platform/log.h"
#include "platform/sdl/font_locator.h"
#include "platform/sdl/lru_cache.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/viewport.h"
#include "scene/draw_list.h"

namespace platform {

// Draws text items with fonts opened at the output pixel size, so text is
// as sharp as the window. Lines are rendered white once and coloured by
// texture modulation, so fades and colour changes cost no new textures.
class TextPainter {
 public:
  TextPainter(SDL_Renderer* renderer, FontFiles files, Log& log);
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  void paint(const scene::DrawItem& item, const Viewport& viewport);
  // Textures die with a lost render device; fonts survive.
  void forget_textures() { lines_.clear(); }

 private:
  TTF_Font* font(int pixels, bool bold);
  const SizedTexture* line(const std::string& text, int pixels, bool bold, TTF_Font* font);

  SDL_Renderer* renderer_;
  FontFiles files_;
  Log& log_;
  bool ttf_ready_ = false;
  bool open_failure_logged_ = false;
  LruCache<std::pair<int, bool>, FontPtr> fonts_{24};
  LruCache<std::tuple<std::string, int, bool>, SizedTexture> lines_{384};
};

}  // namespace platform
