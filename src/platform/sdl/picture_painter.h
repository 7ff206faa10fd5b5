#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "platform/log.h"
#include "platform/sdl/lru_cache.h"
#include "platform/sdl/picture_scaler.h"
#include "platform/sdl/picture_turner.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/viewport.h"
#include "scene/draw_list.h"

namespace platform {

// Draws picture items from assets/<name>.svg, rasterised at the pixel size
// they cover so they stay sharp at any window size; pictures being scaled
// are rasterised at a few size classes and scaled between them. On the
// software renderer the turner draws the turned ones, and the scaler the
// large others from their raster at rest (or halves of it).
class PicturePainter {
 public:
  PicturePainter(SDL_Renderer* renderer, std::filesystem::path assets, Log& log);

  // False when the picture cannot be had; the caller draws a stand-in.
  bool paint(const scene::DrawItem& item, const Viewport& viewport);
  void forget_textures();

 private:
  const std::string* svg(const std::string& name);
  SurfacePtr rasterise(const std::string& name, int w, int h);
  SDL_Texture* texture(const std::string& name, int w, int h);
  const TurnablePicture* turnable(const std::string& name, int w, int h);

  SDL_Renderer* renderer_;
  std::filesystem::path assets_;
  Log& log_;
  std::map<std::string, std::optional<std::string>> files_;
  std::set<std::string> raster_failures_;
  LruCache<std::tuple<std::string, int, int>, TexturePtr> textures_{192};
  // On the software renderer only: elsewhere the GPU turns pictures for free.
  std::unique_ptr<PictureTurner> turner_;
  std::unique_ptr<PictureScaler> scaler_;
  // Rasters pixman draws from: turned pictures, and scaled or tinted ones.
  LruCache<std::tuple<std::string, int, int>, std::unique_ptr<TurnablePicture>> turnables_{32};
};

// Where the pictures live: an assets folder next to the program in a build
// tree, else the installed share/blockrise/assets, found from the program's
// own folder so that the install prefix can move.
std::filesystem::path find_assets_dir();

}  // namespace platform
