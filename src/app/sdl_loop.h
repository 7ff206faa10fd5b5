#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/driver/options.h"
#include "app/renderer_choice.h"
#include "platform/log.h"
#include "platform/sdl/renderer.h"
#include "shell/app.h"

namespace app {

// The game's window and its event loop. It feeds the app real time, taps,
// the back key, the keys that stand for buttons and the mouse's place (for
// the hover veil), draws only when the picture may have changed or
// something moves, and otherwise sleeps in the event wait until the next
// timer is due.
class SdlLoop {
 public:
  SdlLoop(shell::App& app, platform::Log& log);
  ~SdlLoop();
  SdlLoop(const SdlLoop&) = delete;
  SdlLoop& operator=(const SdlLoop&) = delete;

  // Opens the window, `size` points wide and tall when given, drawn with the
  // renderer chosen for it (see make_renderer); false with a reason when it
  // cannot.
  bool open(std::string& error, std::optional<std::pair<int, int>> size = std::nullopt,
            RendererChoice renderer_choice = RendererChoice::Auto, GlQuestion* question = nullptr);
  // Runs until the window is closed or the app quits.
  void run();
  // Once a second, one line on stdout: the seconds since run began, the
  // frames drawn, and of those the frames that followed one drawn while
  // something moved, with the seconds between them: the pace while moving.
  // Before those, once, the wall-clock time of the first frame's present.
  void print_frame_stats() { frame_stats_ = true; }
  // Called once each turn of the loop, before the game's time runs on: a
  // service hands over what its own threads finished meanwhile.
  void set_pump(std::function<void()> pump) { pump_ = std::move(pump); }
  // Wakes the loop from its event wait; any thread may call it, after open().
  std::function<void()> waker() const;

 private:
  // Milliseconds the loop may sleep now: 0 to go on at once, -1 for no limit.
  int wait_ms() const;
  void handle(const SDL_Event& event);
  // A tap at output pixels.
  void tap(float px, float py);
  // Window points to output pixels.
  std::optional<scene::Vec2> to_output(int x, int y) const;
  // The mouse at window points.
  void hover(int x, int y);
  void toggle_full_screen();
  bool needs_draw() const;
  void draw();
  void report_frames(std::uint64_t now);

  shell::App& app_;
  platform::Log& log_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<platform::SdlRenderer> painter_;
  bool running_ = false;
  bool force_draw_ = true;
  std::uint64_t drawn_revision_ = 0;
  std::uint64_t last_frame_ = 0;
  bool frame_stats_ = false;
  std::function<void()> pump_;
  Uint32 wake_event_ = static_cast<Uint32>(-1);
  std::uint64_t started_ = 0;
  std::uint64_t frames_ = 0;
  std::uint64_t moving_frames_ = 0;
  double moving_seconds_ = 0;
  bool moving_ = false;
  int reported_seconds_ = 0;
};

}  // namespace app
