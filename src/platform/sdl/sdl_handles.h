#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace platform {

// Owning handles for SDL objects.
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct FontDeleter {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

// A texture with its size in pixels.
struct SizedTexture {
  TexturePtr texture;
  int w = 0;
  int h = 0;
};

}  // namespace platform
