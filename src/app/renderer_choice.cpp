#include "app/renderer_choice.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace app {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;
// The child that names the OpenGL driver: how it is told, and how long it
// may take before the window goes on without its answer.
constexpr const char* kAskGl = "BLOCKRISE_NAME_GL";
constexpr int kAskGlMs = 3000;
constexpr std::size_t kAnswerMax = 512;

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

// Where SDL draws with no display behind it, no OpenGL is to be had.
bool without_gl(const char* driver) {
  if (driver == nullptr) return false;
  for (const char* none : {"dummy", "offscreen", "evdev"})
    if (std::strcmp(driver, none) == 0) return true;
  return false;
}

}  // namespace

GlQuestion::GlQuestion() {
  if (without_gl(std::getenv("SDL_VIDEODRIVER"))) return;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::vector<std::string> env_text{std::string(kAskGl) + "=1"};
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, kAskGl, std::strlen(kAskGl)) != 0) env_text.emplace_back(*e);
  std::vector<char*> env;
  env.reserve(env_text.size() + 1);
  for (std::string& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  char self[] = "/proc/self/exe";
  char* argv[] = {self, nullptr};
  const int spawned = posix_spawn(&child_, self, &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    child_ = -1;
    return;
  }
  out_ = out[0];
}

GlQuestion::~GlQuestion() {
  if (child_ < 0) return;
  // Never asked: the window did not open.
  kill(child_, SIGKILL);
  waitpid(child_, nullptr, 0);
  close(out_);
}

void GlQuestion::hear() {
  if (child_ < 0) return;
  std::string text;
  bool whole = false;
  pollfd pfd{out_, POLLIN, 0};
  while (text.size() < kAnswerMax && poll(&pfd, 1, kAskGlMs) > 0) {
    char buf[256];
    const ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) {
      whole = n == 0;
      break;
    }
    text.append(buf, static_cast<std::size_t>(n));
  }
  close(out_);
  if (!whole) kill(child_, SIGKILL);
  waitpid(child_, nullptr, 0);
  child_ = -1;
  // A whole line is the answer, however the copy ends: a leak checker's
  // report at its exit says nothing of OpenGL.
  if (!whole || text.empty() || text.back() != '\n') return;
  text.pop_back();
  answer_ = std::move(text);
}

std::optional<std::string> GlQuestion::answer() {
  hear();
  return answer_;
}

bool asked_to_name_gl() {
  return std::getenv(kAskGl) != nullptr;
}

int name_gl() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer =
      window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  const std::string gl = renderer != nullptr ? gl_renderer(renderer) : std::string();
  std::printf("%s\n", gl.c_str());
  // Out before anything at exit (a leak checker's report) can end the process.
  std::fflush(stdout);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

SDL_Renderer* make_renderer(SDL_Window*& window, RendererChoice choice, GlQuestion* question,
                            platform::Log& log) {
  if (choice == RendererChoice::Software) {
    SDL_Renderer* r = software(window);
    if (r != nullptr) log.line("Window: drawing in software, as --renderer asks");
    return r;
  }
  const std::optional<std::string> named = choice == RendererChoice::Auto && question != nullptr &&
                                                   !without_gl(SDL_GetCurrentVideoDriver())
                                               ? question->answer()
                                               : std::nullopt;
  if (named && drawn_on_the_cpu(*named)) {
    SDL_Renderer* r = software(window);
    if (r != nullptr)
      log.line("Window: OpenGL here is " + *named +
               ", itself drawn on the CPU: drawing in software");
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
  // Without the copy's answer, the driver is known only once loaded here.
  if (choice == RendererChoice::Auto && !named && drawn_on_the_cpu(gl)) {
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
