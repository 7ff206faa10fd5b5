#include "app/renderer_choice.h"

#include <string>

namespace app {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;

// The OpenGL driver's own name for itself, when the renderer draws with OpenGL.
std::string gl_renderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return {};
  if (std::string(info.name).rfind("opengl", 0) != 0) return {};
  // The renderer's context is current once it is made.
  using GetString = const unsigned char* (*)(unsigned);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get_string != nullptr ? get_string(kGlRenderer) : nullptr;
  return name != nullptr ? reinterpret_cast<const char*>(name) : std::string();
}

bool drawn_on_the_cpu(const std::string& gl) {
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (gl.find(software) != std::string::npos) return true;
  return false;
}

std::string name_of(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return "unknown";
  return info.name;
}

// The same window again, as it was made, free of the OpenGL context.
SDL_Window* remade(SDL_Window* window) {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  const std::string title = SDL_GetWindowTitle(window);
  const Uint32 flags =
      SDL_GetWindowFlags(window) & (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                    SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_HIDDEN);
  int min_w = 0;
  int min_h = 0;
  SDL_GetWindowMinimumSize(window, &min_w, &min_h);
  SDL_DestroyWindow(window);
  SDL_Window* made = SDL_CreateWindow(title.c_str(), x, y, w, h, flags);
  if (made != nullptr) SDL_SetWindowMinimumSize(made, min_w, min_h);
  return made;
}

SDL_Renderer* software(SDL_Window* window) {
  // Presents through the display's shared memory, not through an OpenGL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

SDL_Renderer* make_renderer(SDL_Window*& window, RendererChoice choice, platform::Log& log) {
  if (choice == RendererChoice::Software) {
    SDL_Renderer* r = software(window);
    if (r != nullptr) log.line("Window: drawing in software, as --renderer asks");
    return r;
  }
  SDL_Renderer* r =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (r == nullptr) {
    log.line(std::string("Window: no accelerated renderer (") + SDL_GetError() +
             "); drawing in software");
    return software(window);
  }
  const std::string gl = gl_renderer(r);
  if (choice == RendererChoice::Auto && drawn_on_the_cpu(gl)) {
    SDL_DestroyRenderer(r);
    window = remade(window);
    r = window != nullptr ? software(window) : nullptr;
    if (r != nullptr)
      log.line("Window: OpenGL here is " + gl + ", itself drawn on the CPU: drawing in software");
    return r;
  }
  log.line("Window: drawing with " + name_of(r) + (gl.empty() ? "" : " (" + gl + ")"));
  return r;
}

}  // namespace app
