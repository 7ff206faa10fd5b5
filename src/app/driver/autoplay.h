#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <random>

#include "app/driver/home_view.h"
#include "app/driver/play_watch.h"
#include "platform/recorder.h"
#include "platform/scripted.h"
#include "platform/storage.h"
#include "shell/app.h"

namespace app {

// The services an autoplayer may answer for; each may be null. With the
// scripted adverts it plays the advert network too (loads, rewards and
// closes), with the scripted calendar days pass, and it drains the recorder
// so that a long run keeps its memory.
struct AutoplayServices {
  platform::ScriptedAds* ads = nullptr;
  platform::ScriptedGameServices* game_services = nullptr;
  platform::ScriptedCalendar* calendar = nullptr;
  platform::Recorder* recorder = nullptr;
  platform::Storage* storage = nullptr;
};

// A player for the game: shoots lanes that take the block (mostly where it
// merges), uses each tool when it can pay, takes rewards and videos, claims
// the daily gift, answers popups, notices and game over (continuing
// sometimes, restarting sometimes) and restarts from the settings when the
// board is blocked with no offer up.
class Autoplayer {
 public:
  // Turn ends a run may go without before it counts as stuck.
  static constexpr double kStallSeconds = 600;

  Autoplayer(shell::App& app, std::uint64_t seed, AutoplayServices services = {});
  ~Autoplayer();
  Autoplayer(const Autoplayer&) = delete;
  Autoplayer& operator=(const Autoplayer&) = delete;

  // One decision, then one frame.
  void step();
  // Steps until `turns` more turn ends have passed, as fast as the machine
  // allows; false when the game went kStallSeconds without one.
  bool play_turns(std::int64_t turns);
  // Virtual time on, frame by frame, with the watch looking after each.
  void advance(double seconds);
  // Presses as a finger would; false when the button was hidden or disabled.
  bool press(scene::Node* button);

  // In the window: plays on the app's own clock at a player's pace, for
  // `turns` turns (0: without end).
  void start_demo(std::int64_t turns);

  PlayWatch& watch() { return watch_; }
  HomeView& view() { return view_; }
  // One line's worth: what the run came to and what it broke.
  nlohmann::ordered_json summary(double wall_seconds) const;

 private:
  bool decide();
  bool answer_advert();
  bool answer_panels();
  void answer_popup();
  bool use_tool_mode();
  bool play_turn();
  bool choose_extra();
  bool shoot();
  bool press(HomeView::Key k) { return press(view_.get(k)); }
  bool answer(scene::Node* button);
  bool answer(HomeView::Key k) { return answer(view_.get(k)); }
  bool press_counting_cycle(scene::Node* button, std::int64_t& count);
  // A filled cell view at random, other than `not_this`; null when none.
  scene::Node* filled_cell(const scene::Node* not_this);
  void after_turn_end();
  void demo_step();
  bool chance(double p);

  shell::App& app_;
  AutoplayServices sv_;
  HomeView view_;
  PlayWatch watch_;
  std::mt19937_64 rng_;
  std::int64_t turns_seen_ = 0;
  double last_turn_at_ = 0;
  // The advert network's answer to the pending load, and when it comes.
  bool load_decided_ = false;
  bool load_succeeds_ = true;
  double load_due_ = 0;
  bool restart_wanted_ = false;
  const scene::Node* last_cell_ = nullptr;
  const scene::Node* last_answer_ = nullptr;
  double last_answer_at_ = 0;
  std::int64_t demo_until_ = 0;
  bool stalled_ = false;
};

}  // namespace app
