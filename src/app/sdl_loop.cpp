/*
 * Owns the SDL window and turns its events into calls on the app. Each turn of run() works out how
 * long it may sleep, waits, handles the queued events, lets the pump deliver, advances the app's
 * time and draws if needed. The app's revision, compared with the last one drawn, tells whether
 * the picture is stale, and force_draw_ covers losses the app cannot know of. Pointer positions
 * pass from window points to output pixels and then to the app's design coordinates. open() must
 * succeed before run() or waker() is used.
 */
#include "app/sdl_loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "app/renderer_choice.h"

namespace app {

namespace {

// The default size in window points; a quarter of it, 135 by 240, is the smallest the window may
// shrink to.
constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
// Frames while something moves; vsync usually paces them, this caps them
// where vsync does not hold (software renderer, virtual displays).
constexpr double kFrameSeconds = 1.0 / 60;
// A longer gap than planned (a suspend, a debugger) runs on by this at most.
constexpr double kMaxGap = 0.25;

// Keys that stand for buttons of the game screen, pressed as a finger would.
const char* button_for_key(SDL_Keycode key) {
  // Matches key codes, which follow the keyboard layout, rather than physical places.
  switch (key) {
    case SDLK_1:
    case SDLK_KP_1:
      return "btn_lane1";
    case SDLK_2:
    case SDLK_KP_2:
      return "btn_lane2";
    case SDLK_3:
    case SDLK_KP_3:
      return "btn_lane3";
    case SDLK_4:
    case SDLK_KP_4:
      return "btn_lane4";
    case SDLK_5:
    case SDLK_KP_5:
      return "btn_lane5";
    case SDLK_h:
      return "btn_hammer";
    case SDLK_s:
      return "btn_swap";
    case SDLK_u:
      return "btn_undo";
    default:
      return nullptr;
  }
}

// Whether the event puts the game out of sight (true) or back in view
// (false); empty for any other event.
std::optional<bool> hides(const SDL_Event& event) {
  switch (event.type) {
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      return false;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          return false;
        default:
          return std::nullopt;
      }
    default:
      return std::nullopt;
  }
}

}  // namespace

// Keeps references only, so the app and the log must outlive the loop; the window waits for
// open().
SdlLoop::SdlLoop(shell::App& app, platform::Log& log) : app_(app), log_(log) {}

// Taken down in order of dependence: the painter uses the renderer, and the renderer draws in the
// window. The null checks cover an open() that failed halfway.
SdlLoop::~SdlLoop() {
  painter_.reset();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

bool SdlLoop::open(std::string& error, std::optional<std::pair<int, int>> size,
                   RendererChoice renderer_choice, GlQuestion* question) {
  const auto [width, height] = size.value_or(std::pair{kWindowWidth, kWindowHeight});
  window_ = SDL_CreateWindow("Blockrise", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  // Set before make_renderer, which copies the minimum size over if it has to make the window
  // anew.
  SDL_SetWindowMinimumSize(window_, kWindowWidth / 4, kWindowHeight / 4);
  // May replace window_ or leave it null, so no copy of the old pointer may be kept across this
  // call.
  renderer_ = make_renderer(window_, renderer_choice, question, log_);
  if (renderer_ == nullptr) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  painter_ = std::make_unique<platform::SdlRenderer>(renderer_, platform::find_assets_dir(), log_);
  // SDL answers with the largest Uint32 when it has no event number left; waker() checks for that.
  wake_event_ = SDL_RegisterEvents(1);
  return true;
}

std::function<void()> SdlLoop::waker() const {
  // The type is copied, so the function does not touch the loop object. Taken before open(), it
  // would hold the unset value and do nothing.
  return [type = wake_event_] {
    if (type == static_cast<Uint32>(-1)) return;
    SDL_Event event{};
    event.type = type;
    // The event carries nothing and handle() ignores its type; its arrival ends the wait, so the
    // pump gets its turn.
    SDL_PushEvent(&event);
  };
}

void SdlLoop::run() {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  std::uint64_t last = SDL_GetPerformanceCounter();
  started_ = last;
  running_ = true;
  while (running_) {
    const int wait = wait_ms();
    // Read before the events are handled, since they may change it: the elapsed time belongs to
    // the state in which the loop slept.
    const bool was_hidden = app_.hidden();
    SDL_Event event;
    // A wait of -1 makes SDL wait without limit, while 0 only looks at the queue.
    const bool got =
        wait == 0 ? SDL_PollEvent(&event) != 0 : SDL_WaitEventTimeout(&event, wait) != 0;
    if (got) {
      // The rest of the queue is drained too, so a burst of mouse moves costs one frame rather
      // than one each.
      handle(event);
      while (running_ && SDL_PollEvent(&event) != 0) handle(event);
    }
    // After a quit nothing more is pumped, advanced or drawn.
    if (!running_) break;
    if (pump_) pump_();

    const std::uint64_t now = SDL_GetPerformanceCounter();
    // The time out of sight is not the game's.
    const double elapsed = was_hidden ? 0 : static_cast<double>(now - last) / frequency;
    // Moved on even when the time was not counted, or the next turn would charge the hidden time
    // to the game.
    last = now;
    const double planned = wait > 0 ? wait / 1000.0 : 0.0;
    // After a planned wait of 500 ms at most 0.75 s is passed on. With no wait, or one without
    // limit, the cap is 1/60 + 0.25, about 0.267 s, even after a suspend of minutes.
    app_.advance(std::min(elapsed, std::max(planned, kFrameSeconds) + kMaxGap));
    if (needs_draw()) draw();
    if (frame_stats_) report_frames(now);
  }
}

void SdlLoop::report_frames(std::uint64_t now) {
  const double seconds =
      static_cast<double>(now - started_) / static_cast<double>(SDL_GetPerformanceFrequency());
  // Only whole seconds are kept: a report at 3.4 s stores 3, so the next is due from 4 s. Seconds
  // slept through are not made up with extra reports.
  if (seconds < reported_seconds_ + 1) return;
  reported_seconds_ = static_cast<int>(seconds);
  // All the figures are totals since run() began, not amounts per second.
  std::printf("{\"seconds\":%.3f,\"frames\":%llu,\"moving_frames\":%llu,\"moving_seconds\":%.3f}\n",
              seconds, static_cast<unsigned long long>(frames_),
              static_cast<unsigned long long>(moving_frames_), moving_seconds_);
  std::fflush(stdout);
}

int SdlLoop::wait_ms() const {
  // Out of sight nothing moves: only an event can change that.
  if (app_.hidden()) return -1;
  // A picture out of date is drawn without sleeping, whatever timers are pending.
  if (force_draw_ || app_.revision() != drawn_revision_) return 0;
  if (app_.animating()) {
    const double since = static_cast<double>(SDL_GetPerformanceCounter() - last_frame_) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    // Sleeps only for what is left of the frame: 10 ms after the last one leaves 6.67 ms, cut to
    // 6. A frame already late gives 0.
    return std::max(0, static_cast<int>((kFrameSeconds - since) * 1000));
  }
  const double due = app_.next_due();
  // A negative value means that no timer is pending.
  if (due < 0) return -1;
  // Rounded up so the loop does not wake just before the timer: 12.3 ms becomes 13. The floor of 1
  // keeps a timer due now from turning into a bare poll.
  return std::max(1, static_cast<int>(std::ceil(due * 1000)));
}

bool SdlLoop::needs_draw() const {
  return force_draw_ || app_.revision() != drawn_revision_ || app_.animating();
}

void SdlLoop::handle(const SDL_Event& event) {
  // Done before the switch, as a window event can both change visibility and need handling below,
  // as a restore does.
  if (const auto hidden = hides(event)) app_.set_hidden(*hidden);
  switch (event.type) {
    case SDL_QUIT:
      running_ = false;
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches arrive as finger events too; their mouse copies are not taps again.
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
        if (const auto p = to_output(event.button.x, event.button.y)) tap(p->x, p->y);
      }
      break;
    case SDL_FINGERDOWN: {
      int out_w = 0;
      int out_h = 0;
      // SDL gives finger positions as fractions of the window from 0 to 1, so they scale straight
      // to output pixels: 0.5 on 1080 pixels is 540.
      SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
      tap(event.tfinger.x * static_cast<float>(out_w), event.tfinger.y * static_cast<float>(out_h));
      break;
    }
    case SDL_KEYDOWN:
      // A held key counts once; its repeats would press the button or go back again and again.
      if (event.key.repeat) break;
      // Escape and the back key go by scancode, so the keyboard layout does not matter.
      if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
          event.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
        app_.back();
      } else if (event.key.keysym.sym == SDLK_F11) {
        toggle_full_screen();
      } else if (const char* button = button_for_key(event.key.keysym.sym)) {
        app_.press_named(button);
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) hover(event.motion.x, event.motion.y);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) app_.hover(std::nullopt);
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_RESTORED) {
        // The window's contents may be lost or resized though the app's revision has not changed.
        force_draw_ = true;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // After a reset the textures can no longer be relied on, so they are dropped before the next
      // draw.
      painter_->forget_textures();
      force_draw_ = true;
      break;
    default:
      break;
  }
}

void SdlLoop::tap(float px, float py) {
  // A point that has no place in the design is dropped.
  if (const auto p = painter_->viewport().to_design(px, py)) app_.tap(*p);
}

std::optional<scene::Vec2> SdlLoop::to_output(int x, int y) const {
  // On high-density displays the output has more pixels than the window's points.
  int window_w = 0;
  int window_h = 0;
  int out_w = 0;
  int out_h = 0;
  SDL_GetWindowSize(window_, &window_w, &window_h);
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  // Guards the divisions below against a window of no size.
  if (window_w <= 0 || window_h <= 0) return std::nullopt;
  // With a window 540 points wide and an output of 1080 pixels, x = 100 becomes 200.
  return scene::Vec2{static_cast<float>(x) * out_w / window_w,
                     static_cast<float>(y) * out_h / window_h};
}

void SdlLoop::hover(int x, int y) {
  const auto p = to_output(x, y);
  // An empty position is passed on too, which ends the hover when the mouse is outside the design.
  app_.hover(p ? painter_->viewport().to_design(p->x, p->y) : std::nullopt);
}

void SdlLoop::toggle_full_screen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    log_.line(std::string("Window: cannot switch full screen: ") + SDL_GetError());
  }
  // Forced whether or not the switch worked.
  force_draw_ = true;
}

void SdlLoop::draw() {
  // The game takes the window's shape before it is drawn in it.
  app_.set_shape(painter_->viewport().shape);
  // Noted after set_shape, so a change it makes counts as drawn, and before app_.draw(), so a
  // later change brings another frame.
  drawn_revision_ = app_.revision();
  force_draw_ = false;
  const std::uint64_t now = SDL_GetPerformanceCounter();
  // A frame after one drawn while something moved was paced at 1/60 s:
  // those frames show whether drawing keeps that pace.
  if (frames_ > 0 && moving_) {
    // moving_ still describes the previous frame here; it and last_frame_ are updated only after
    // this sum.
    ++moving_frames_;
    moving_seconds_ +=
        static_cast<double>(now - last_frame_) / static_cast<double>(SDL_GetPerformanceFrequency());
  }
  moving_ = app_.animating();
  last_frame_ = now;
  painter_->draw(app_.draw());
  SDL_RenderPresent(renderer_);
  ++frames_;
  // Printed after the present, so the time includes drawing the frame.
  if (frame_stats_ && frames_ == 1) {
    // The wall clock, so that what started the program can tell how long the first frame took.
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    std::printf("{\"first_frame_at\":%.6f}\n", std::chrono::duration<double>(since_epoch).count());
    std::fflush(stdout);
  }
}

}  // namespace app
