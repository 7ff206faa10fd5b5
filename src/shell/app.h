#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "data/game_data.h"
#include "data/globals.h"
#include "platform/services.h"
#include "scene/draw_list.h"
#include "scene/geometry.h"
#include "scene/scene.h"
#include "scene/shape.h"
#include "shell/daily_today.h"
#include "shell/panel_motion.h"

namespace shell {

class Screen;
class DailyRun;

// The whole game, without any window: one scene, one clock, the shared
// record and the services. Front ends feed it taps, the back key and time,
// and draw what it lists.
class App {
 public:
  // The design space, portrait, at its shortest; a taller screen makes it
  // taller (see scene::Shape).
  static constexpr float kWidth = scene::Shape::kWidth;
  static constexpr float kHeight = scene::Shape::kMinHeight;

  explicit App(platform::Services services);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Opens the splash screen.
  void start();

  // A finger at p, in design coordinates.
  void tap(scene::Vec2 p);
  // Presses a button as a finger would; false (with `why`) when it was hidden or disabled.
  bool press(scene::Node* button, std::string* why = nullptr);
  // Presses the named button as a finger at its centre would: nothing
  // happens when it is unknown, hidden, disabled or under something that
  // would take that tap. For keys that stand for buttons.
  bool press_named(const std::string& name);
  // Where the mouse is over the design space, or none (desktop only): the
  // button under it draws a light veil.
  void hover(std::optional<scene::Vec2> p);
  // The phone's back key.
  void back();
  // A platform's own screen drawn over the app takes the back key before
  // the game does; it answers true when it took it.
  std::function<bool()> back_over_screens;
  // A line the leaderboard list shows under its rows once (the game in play
  // is not ranked); empty for none.
  std::function<std::string()> leaderboard_note;
  // Runs the clock on by `seconds` in frame steps; nothing runs while hidden.
  void advance(double seconds);
  // A game out of sight (a minimised window, a hidden tab, an app in the
  // background) stands still and is silent until it is shown again.
  void set_hidden(bool hidden);
  bool hidden() const { return hidden_; }
  // The screen's shape: every pinned box of the scene follows it.
  void set_shape(const scene::Shape& shape);
  const scene::Shape& shape() const { return shape_; }

  scene::DrawList draw() const;
  // True while anything moves; the loop then draws every frame.
  bool animating() const;
  // Seconds until the next timer is due, or a negative number when none is.
  double next_due() const;
  // Changes whenever the picture may have changed.
  std::uint64_t revision() const;

  scene::Scene& scene() { return scene_; }
  const scene::Scene& scene() const { return scene_; }
  // The record of the game in play: a daily run's while one is on screen.
  data::Globals& globals();
  data::Globals& main_globals() { return *globals_; }
  platform::Services& services() { return services_; }
  data::GameData& game_data() { return game_data_; }
  Screen* screen() const { return screen_; }
  std::string screen_name() const;
  // The current screen's own fields, under their own names.
  nlohmann::json screen_fields() const;

  // Replaces the current screen; the old one is discarded with all its waits.
  void change_screen(std::unique_ptr<Screen> next);

  // Opens today's daily run on a game screen of its own; false when the game
  // services have no daily at hand (offline).
  bool play_daily();
  // Back to the main game's screen, from its save.
  void leave_daily();
  // The main game's screen is built: the run is over, its record kept until
  // its screen is gone.
  void retire_daily();
  // The daily run on screen, or null in the main game.
  DailyRun* daily() const { return daily_.get(); }
  // Today's daily as the game services last told it, looked at after inputs and time.
  DailyToday& daily_today() { return daily_today_; }

 private:
  void settle();

  platform::Services services_;
  scene::Scene scene_;
  PanelMotion panel_motion_{scene_};
  DailyToday daily_today_{services_.game_services, services_.calendar, scene_.clock()};
  std::unique_ptr<data::Globals> globals_;
  data::GameData game_data_;
  Screen* screen_ = nullptr;
  std::unique_ptr<DailyRun> daily_;
  // The run whose screen was just replaced: it lives until that screen is gone.
  std::unique_ptr<DailyRun> retired_daily_;
  std::uint64_t inputs_ = 0;
  std::optional<scene::Vec2> hover_;
  const scene::Node* hovered_ = nullptr;
  bool hidden_ = false;
  scene::Shape shape_;
};

}  // namespace shell
