#include "platform/sdl/alsa_quiet.h"

#include <dlfcn.h>

namespace platform {

namespace {

// ALSA's error handler takes printf-style arguments; this one drops them.
extern "C" void drop_alsa_line(const char* /*file*/, int /*line*/, const char* /*function*/,
                               int /*err*/, const char* /*fmt*/, ...) {}

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetHandler = int (*)(ErrorHandler);

}  // namespace

void quiet_alsa_diagnostics() {
  // The same library SDL loads; it stays loaded so the handler stays valid.
  static void* const library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return;
  auto* set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
  if (set != nullptr) set(&drop_alsa_line);
}

}  // namespace platform
