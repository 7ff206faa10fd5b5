#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/log.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_handles.h"
#include "scene/draw_list.h"

namespace platform {

// Renders draw lists into PNG files with SDL's software renderer on a plain
// surface: no display, no window, no video subsystem needed. The surface and
// the caches are made on the first shot and kept for the next.
class PngScreenshot {
 public:
  // The pictures are width x height pixels, shaped as a screen of that size.
  PngScreenshot(std::filesystem::path assets, Log& log, int width = 540, int height = 960);
  ~PngScreenshot();
  PngScreenshot(const PngScreenshot&) = delete;
  PngScreenshot& operator=(const PngScreenshot&) = delete;

  // Writes `list` to `file` as a whole or not at all; false with a reason.
  bool save(const scene::DrawList& list, const std::string& file, std::string& error);

 private:
  bool ready(std::string& error);

  std::filesystem::path assets_;
  Log& log_;
  int width_;
  int height_;
  SurfacePtr surface_;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> painter_;
};

}  // namespace platform
