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

// The game screen's flows, each one value: the step its views stand at.
// What a flow may do and what it pays is the game model's to say.
enum class ToolMode { None, Hammer, Swap };  // a tool waiting for its cells
enum class PlayAdStep { Closed, Open };      // the play-ad panel, up to its video's end
enum class BreakStep { None, Running };      // the advert break, from its count to its end
// The continue offer: counting down, waiting under the continue's video, or
// given up for the final panel.
enum class OfferStep { None, Counting, Video, Final };
// The notices of a new highest block: owed until they open.
enum class NoticeStep { None, Owed, Open };
enum class RewardStep { None, Returned };  // a video's reward, until its presentation ends

struct Flows {
  ToolMode tool = ToolMode::None;
  PlayAdStep play_ad = PlayAdStep::Closed;
  BreakStep ad_break = BreakStep::None;
  OfferStep offer = OfferStep::None;
  NoticeStep notice = NoticeStep::None;
  RewardStep reward = RewardStep::None;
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
  Flows f;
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
