#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "data/game_data.h"
#include "data/globals.h"
#include "platform/services.h"
#include "rules/game.h"
#include "scene/scene.h"
#include "screen/lane_holds.h"
#include "screen/logged_game.h"
#include "screen/purse.h"

namespace board {
class Board;
}  // namespace board

namespace screen {

// Fields of the game screen that more than one of its parts reads or
// writes. Not saved; they start anew with every game screen.
struct ScreenFields {
  // Progression.
  int newMaxOctaUnlocked = 0;
  // Rewarded videos.
  int btnPlayAd = 0;
  int adBreak = 0;
  int btnContinueDontFail = 0;
  int returnFromAdBreakorPlayAd = 0;
  // Tools.
  int btn_hammer_pressed = 0;
  int btn_swap_pressed = 0;
  // Tutorial.
  int training_mode = 0;
  int training_mode_step = 1;
  // Leaderboard.
  int scoresubmitted_invisible = 0;
};

// The flow a rewarded video is shown for: it alone is paid by the video's
// reward and told of its close.
enum class VideoFor { PlayAd, AdBreak, Continue, NewBlock };

// Calls from one part of the game screen into another that may not be
// there (each part sets its own hooks when it is built); an unset hook does
// nothing.
struct Hooks {
  std::function<void()> submit_score;
  // What follows a turn end, conducted by the screen; unset, the lanes simply come back.
  std::function<void(const rules::TurnEnd&)> turn_ended;
  std::function<void()> discard_popups;
  std::function<void()> open_new_block_notice;
  // The restart reset shared by both restart buttons.
  std::function<void()> restart_reset;
  // Shows the loaded rewarded video for a flow, so its reports reach that flow alone.
  std::function<void(VideoFor)> show_video;
  // Turns the undo button on or off.
  std::function<void(bool)> set_undo_enabled;
};

// What every part of the game screen shares: the record, the scene, the
// clock, the services, the save and each other.
struct Home {
  Home(data::Globals& globals, scene::Scene& s, platform::Services& services, data::GameData& save,
       scene::Node* screen, scene::Node* board_frame)
      : g(globals),
        scene(s),
        sv(services),
        game_data(save),
        root(screen),
        frame(board_frame),
        game(globals, services.random),
        logged(globals, services, save, game) {}

  data::Globals& g;
  scene::Scene& scene;
  platform::Services& sv;
  data::GameData& game_data;
  scene::Node* root;   // the screen
  scene::Node* frame;  // the board's frame: cells, effects, tool panels
  ScreenFields f;
  // The one authority on play; the parts ask it and play what it answers.
  rules::Game game;
  // The game's log beside the save.
  LoggedGame logged;
  Hooks hooks;
  board::Board* board = nullptr;
  Purse* wallet = nullptr;
  LaneHolds holds;

  // True from a lane tap (or a tool's action) until its turn end, and while
  // an undo, which has no turn end, shrinks and regrows.
  bool cycle_running() const { return holds.held(LaneHold::Turn) || holds.held(LaneHold::Undo); }

  scene::Clock& clock() { return scene.clock(); }
  // Plays a cue while the sound setting is on.
  void play(const std::string& cue) {
    if (g.sound == 1) sv.sound.play(cue);
  }
  // A node of the screen by name (or "A/B" path), for a part's constructor
  // to bind; a layout without it stops the program, naming it.
  scene::Node* node(const std::string& name) const { return root->require(name); }
  // A uniformly drawn praise word.
  const char* random_word() {
    return data::Globals::words1[static_cast<std::size_t>(sv.random.pick(32))];
  }
  template <class... Args>
  static void call(const std::function<void(Args...)>& hook, std::type_identity_t<Args>... args) {
    if (hook) hook(args...);
  }
};

}  // namespace screen
