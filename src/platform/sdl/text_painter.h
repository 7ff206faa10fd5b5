#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <optional>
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

// Draws text items with fonts set to the output pixel size, so text at rest
// is as sharp as the window; text being scaled is drawn from a few size
// classes. Lines are rendered white once and coloured by texture
// modulation, so fades and colour changes cost no new textures.
class TextPainter {
 public:
  TextPainter(SDL_Renderer* renderer, FontFiles files, Log& log);
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  void paint(const scene::DrawItem& item, const Viewport& viewport);
  // The whole pixels an upright text at rest covers; none for others,
  // whose lines are scaled or turned.
  std::optional<scene::Rect> reach(const scene::DrawItem& item, const Viewport& viewport);
  // Textures die with a lost render device; fonts survive.
  void forget_textures() { lines_.clear(); }

 private:
  struct Metrics {
    float height = 0;
    float line_skip = 0;
  };
  // One open font per face, set to each size as it is needed: every open
  // font costs its own FreeType and HarfBuzz tables.
  struct Face {
    FontPtr font;
    int pixels = 0;
    bool failed = false;  // logged once, not tried again
  };
  TTF_Font* sized(int pixels, bool bold);
  const Metrics* metrics(int pixels, bool bold);
  const SizedTexture* line(const std::string& text, int pixels, bool bold);
  // Calls `each_line(texture, dst)` with each line's texture and place.
  template <class EachLine>
  void lay_out(const scene::DrawItem& item, const Viewport& viewport, const EachLine& each_line);
  static SDL_Rect on_pixels(const SizedTexture& t, const SDL_FRect& dst);

  SDL_Renderer* renderer_;
  FontFiles files_;
  Log& log_;
  bool ttf_ready_ = false;
  Face faces_[2];
  std::map<std::pair<int, bool>, Metrics> metrics_;
  LruCache<std::tuple<std::string, int, bool>, SizedTexture> lines_{160};
  std::string line_text_;  // kept, so laying out a line makes no string
};

}  // namespace platform
