/*
 * Carries share, address and quit requests to the desktop through SDL and finds the app's data
 * folder; a failed clipboard, address or folder call leaves a line in the log.
 */
#include "platform/sdl/system.h"

#include <SDL.h>

namespace platform {

void SdlSystem::share(const std::string& title, const std::string& subject,
                      const std::string& body) {
  const std::string text = title + "\n" + subject + "\n" + body;
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    log_.line(std::string("Share: cannot reach the clipboard: ") + SDL_GetError());
    return;
  }
  const std::string message = "Copied to the clipboard";
  if (notice) {
    notice(message);
  } else {
    log_.line("Share: " + message);
  }
}

void SdlSystem::open_url(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    log_.line("Open address: cannot open " + url + ": " + SDL_GetError());
  }
}

void SdlSystem::quit() {
  // The quit is only queued here: the loop that reads SDL's events meets it later, so the caller
  // carries on after this returns.
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

std::filesystem::path sdl_data_dir(Log& log) {
  char* path = SDL_GetPrefPath("", "blockrise");
  if (path == nullptr) {
    log.line(std::string("Storage: no data folder: ") + SDL_GetError());
    return {};
  }
  std::filesystem::path dir(path);
  SDL_free(path);
  return dir;
}

}  // namespace platform
