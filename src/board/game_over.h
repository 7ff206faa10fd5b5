#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "scene/timer.h"
#include "screen/home.h"

namespace board {

// The blocked board: the continue offer with its countdown, the final panel,
// the continue that clears twelve cells, and the restart reset.
class GameOver {
 public:
  explicit GameOver(screen::Home& home);

  void enter_game_over();
  void _on_Button_continue_pressed();
  void _on_Button_no_pressed();
  void _on_Timer_GO_timeout();
  void _on_btn_restart_pressed();
  // Clears the twelve cells and lets the cycle settle the board.
  void carry_out_continue();
  // The restart reset shared by both restart buttons.
  void restart_reset();
  // The continue's video closed before its reward: the countdown goes on from where it stopped.
  void resume_countdown();

  nlohmann::json fields() const;

 private:
  void show_final_panel();
  void start_countdown_display();
  void stop_countdown_display();
  void show_remaining_time();

  screen::Home& h_;
  scene::Node* Node_GameOver1 = nullptr;
  scene::Node* Node_GameOver2 = nullptr;
  scene::Node* Label_GO_remainingTime = nullptr;
  scene::Node* Label_GO_score = nullptr;
  scene::Node* Label_GO_best = nullptr;
  std::unique_ptr<scene::Timer> Timer_GO;
  scene::Clock::Id countdown_display_ = 0;
  // Seconds the countdown had left when the continue's video came up; 0 while it runs.
  double paused_left_ = 0;
};

}  // namespace board
