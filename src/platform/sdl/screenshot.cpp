/*
 * Paints a draw list with a software renderer onto a surface in memory, then encodes that surface
 * as a PNG. save() goes through ready(), which builds surface, renderer and painter once, each
 * resting on the one before.
 */
#include "platform/sdl/screenshot.h"

#include <SDL_image.h>

#include <system_error>

namespace platform {

PngScreenshot::PngScreenshot(std::filesystem::path assets, Log& log, int width, int height)
    : assets_(std::move(assets)), log_(log), width_(width), height_(height) {}

PngScreenshot::~PngScreenshot() {
  // The painter draws through renderer_, so it goes first; surface_ is freed after this body, once
  // no renderer uses it.
  painter_.reset();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
}

bool PngScreenshot::ready(std::string& error) {
  // painter_ is set last, so its presence means all three exist; after a failure the next shot
  // starts over.
  if (painter_) return true;
  surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGB888));
  if (!surface_) {
    error = std::string("cannot make the picture surface: ") + SDL_GetError();
    return false;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_.get());
  if (renderer_ == nullptr) {
    error = std::string("cannot start the software renderer: ") + SDL_GetError();
    surface_.reset();
    return false;
  }
  painter_ = std::make_unique<SdlRenderer>(renderer_, assets_, log_, surface_->format->format);
  return true;
}

bool PngScreenshot::save(const scene::DrawList& list, const std::string& file, std::string& error) {
  if (file.empty()) {
    error = "no file name";
    return false;
  }
  if (!ready(error)) return false;
  painter_->draw(list);
  // SDL may queue draw calls; unflushed ones could be missing from the saved surface.
  SDL_RenderFlush(renderer_);

  // Written beside the target and renamed, so nobody reads half a picture.
  const std::string temp = file + ".tmp";
  if (IMG_SavePNG(surface_.get(), temp.c_str()) != 0) {
    error = "cannot write " + file + ": " + IMG_GetError();
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    // The message is read before remove() overwrites ec.
    error = "cannot write " + file + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace platform
