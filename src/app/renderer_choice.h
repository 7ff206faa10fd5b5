#pragma once

#include <SDL.h>
#include <sys/types.h>

#include <optional>
#include <string>

#include "app/driver/options.h"
#include "platform/log.h"

namespace app {

// The OpenGL driver's name, asked of a copy of this program (told so by its
// environment) that loads OpenGL and exits: a process that loads Mesa's
// software driver keeps some 70 MiB of it. Asked at once, before SDL starts,
// so the copy loads it while this one starts; the answer waits for it, a
// few seconds at most. Nothing when the copy could not say; "" when its
// window has no OpenGL.
class GlQuestion {
 public:
  GlQuestion();
  ~GlQuestion();
  GlQuestion(const GlQuestion&) = delete;
  GlQuestion& operator=(const GlQuestion&) = delete;
  std::optional<std::string> answer();

 private:
  void hear();

  pid_t child_ = -1;
  int out_ = -1;
  std::optional<std::string> answer_;
};

// The renderer for the window, as `choice` asks: with auto, the accelerated
// one unless its OpenGL is Mesa's software driver (llvmpipe, softpipe), which
// would emulate on the CPU what SDL's software renderer does directly, as
// `question` answers; without its answer, the accelerated renderer tells,
// and the window is made anew for the software one, presenting without
// OpenGL.
// `window` may be replaced. Logs the choice once; null when none can be made.
SDL_Renderer* make_renderer(SDL_Window*& window, RendererChoice choice, GlQuestion* question,
                            platform::Log& log);

// Whether this process is that copy; its whole work is name_gl, which
// prints the driver's name (an empty line without OpenGL) and answers 0.
bool asked_to_name_gl();
int name_gl();

}  // namespace app
