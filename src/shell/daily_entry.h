#pragma once

#include <nlohmann/json.hpp>

#include "scene/node.h"
#include "screen/home.h"
#include "shell/daily_board.h"

namespace shell {

class App;
class DailyRun;

// The daily run's ways in and out of the game screen: the entry under the
// start panel and the row atop the settings menu (today's run, or why it
// cannot be played), and during a run its tag and the way back to the main
// game. A run asks the rules what it may
// not do, and hides the buttons of what they refuse.
class DailyEntry {
 public:
  DailyEntry(screen::Home& home, App& app, DailyRun* run);
  // At the screen's start, once the game is picked up.
  void show();
  nlohmann::json fields() const;
  // The back key closes the daily board; false when none was shown.
  bool close_board() { return board_.close(); }

  scene::Node* btn_daily = nullptr;
  scene::Node* lbl_dailyStatus = nullptr;
  scene::Node* lbl_dailyTag = nullptr;
  scene::Node* btn_dailyBack = nullptr;
  scene::Node* btn_dailyShare = nullptr;
  scene::Node* btn_dailyBoard = nullptr;
  scene::Node* btn_dailyResultBoard = nullptr;
  // The settings menu's way into today's run, or out of it during a run.
  scene::Node* btn_dailySettings = nullptr;

 private:
  // The main game's entry as today's daily stands.
  void tell();
  void look_again();
  void _on_btn_daily_pressed();
  void _on_btn_dailySettings_pressed();
  void _on_btn_dailyShare_pressed();

  screen::Home& h_;
  App& app_;
  DailyRun* run_;
  DailyBoardPanel board_;
};

}  // namespace shell
