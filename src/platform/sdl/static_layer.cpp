#include "platform/sdl/static_layer.h"

namespace platform {

StaticLayer::StaticLayer(SDL_Renderer* renderer, Uint32 format)
    : renderer_(renderer),
      format_(format),
      usable_(format != SDL_PIXELFORMAT_UNKNOWN &&
              SDL_RenderTargetSupported(renderer) == SDL_TRUE) {}

bool StaticLayer::begin(int w, int h) {
  if (!usable_) return false;
  if (!texture_ || w != w_ || h != h_) {
    count_ = 0;
    texture_.reset(SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!texture_) {
      // Drawing straight to the output still works, only slower.
      usable_ = false;
      return false;
    }
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
    w_ = w;
    h_ = h;
  }
  if (SDL_SetRenderTarget(renderer_, texture_.get()) != 0) {
    usable_ = false;
    texture_.reset();
    count_ = 0;
    return false;
  }
  return true;
}

void StaticLayer::end(std::size_t count) {
  SDL_SetRenderTarget(renderer_, nullptr);
  count_ = count;
}

void StaticLayer::copy() {
  SDL_RenderCopy(renderer_, texture_.get(), nullptr, nullptr);
}

Uint32 output_format(SDL_Renderer* renderer, Uint32 surface_format) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return SDL_PIXELFORMAT_UNKNOWN;
  if ((info.flags & SDL_RENDERER_SOFTWARE) == 0) {
    if (info.num_texture_formats > 0) return info.texture_formats[0];
    return SDL_PIXELFORMAT_ARGB8888;
  }
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  if (window == nullptr) return surface_format;
  const SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return SDL_PIXELFORMAT_UNKNOWN;
  return surface->format->format;
}

}  // namespace platform
