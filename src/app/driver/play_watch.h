#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "app/driver/home_view.h"
#include "app/driver/invariants.h"
#include "platform/scripted.h"
#include "platform/storage.h"
#include "shell/app.h"

namespace app {

// What a run of play came to.
struct Tally {
  std::int64_t turns = 0;
  std::int64_t games = 1;
  std::int64_t merges = 0;
  int highest = 0;
  std::int64_t diamonds_earned = 0;
  std::int64_t diamonds_spent = 0;
  std::int64_t hammers = 0;
  std::int64_t swaps = 0;
  std::int64_t undos = 0;
  std::int64_t videos = 0;
  std::int64_t continues = 0;
  std::int64_t gifts = 0;
};

// What a press was, told before the press (it may discard the screen).
struct PressKind {
  bool undo = false;
  bool new_game = false;
};

// Watches the game after every frame and every press: counts turn ends,
// merges, diamonds and the highest block, and checks the invariants.
class PlayWatch {
 public:
  // `storage` (the save's) and `ads` may be null; their checks are then skipped.
  PlayWatch(shell::App& app, HomeView& view, platform::Storage* storage,
            const platform::ScriptedAds* ads)
      : app_(app), view_(view), storage_(storage), ads_(ads) {}

  // After a frame, or after a press.
  void look(PressKind press = {});
  // Also checks that the save file parses (turn ends check it by themselves, some in full).
  void check_save(bool thorough = false);
  // Keeps what just happened (a press, a callback), so that a failure can tell what led to it.
  void note(const std::string& what);

  Tally tally;
  Invariants invariants;

 private:
  void turn_end();
  // Adds the recent events to failures found since `before`.
  void explain(std::int64_t before);

  shell::App& app_;
  HomeView& view_;
  platform::Storage* storage_;
  const platform::ScriptedAds* ads_;
  bool on_home_ = false;
  bool cycle_ = false;
  // The running cycle is the undo's, which takes a shot back and is no turn.
  bool undo_cycle_ = false;
  bool lanes_ = false;
  int combo_ = 0;
  std::int64_t diamonds_ = 0;
  std::deque<std::string> recent_;
};

}  // namespace app
