#pragma once

#include <SDL.h>

#include "app/driver/options.h"
#include "platform/log.h"

namespace app {

// The renderer for the window, as `choice` asks: with auto, the accelerated
// one unless its OpenGL is Mesa's software driver (llvmpipe, softpipe), which
// would emulate on the CPU what SDL's software renderer does directly; then
// the window is made anew for the software one, presenting without OpenGL.
// `window` may be replaced. Logs the choice once; null when none can be made.
SDL_Renderer* make_renderer(SDL_Window*& window, RendererChoice choice, platform::Log& log);

}  // namespace app
