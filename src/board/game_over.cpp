#include "board/game_over.h"

#include "board/board.h"
#include "board/game_over_layout.h"
#include "data/comma_sep.h"

namespace board {

namespace {

constexpr double kOfferSeconds = 11.0;

}  // namespace

GameOver::GameOver(screen::Home& home) : h_(home) {
  Node_GameOver1 = game_over_layout::build_offer(*h_.root);
  Node_GameOver2 = game_over_layout::build_final(*h_.root);
  Label_GO_remainingTime = Node_GameOver1->require("Label_GO_remainingTime");
  Label_GO_score = Node_GameOver2->require("Label_GO_score");
  Label_GO_best = Node_GameOver2->require("Label_GO_best");
  Timer_GO = std::make_unique<scene::Timer>(h_.clock(), Node_GameOver1, "Timer_GO", kOfferSeconds,
                                            [this] { _on_Timer_GO_timeout(); });
  Node_GameOver1->require("Button_continue")->on_pressed = [this] {
    _on_Button_continue_pressed();
  };
  Node_GameOver1->require("Button_no")->on_pressed = [this] { _on_Button_no_pressed(); };
  Node_GameOver2->require("btn_restart")->on_pressed = [this] { _on_btn_restart_pressed(); };
  h_.hooks.restart_reset = [this] { restart_reset(); };
}

void GameOver::enter_game_over() {
  h_.holds.take(screen::LaneHold::GameOver);
  h_.f.offer = screen::OfferStep::Counting;
  // The blocking shot left the undo on; taken back now, it would free a cell
  // while the game still ends.
  screen::Home::call(h_.hooks.set_undo_enabled, false);
  // A game the rules allow no continue (a daily run) ends here, and is sent.
  if (h_.game.may_continue()) {
    show_final_panel();
    screen::Home::call(h_.hooks.submit_score);
    return;
  }
  Node_GameOver1->visible = true;
  paused_left_ = 0;
  Timer_GO->start(kOfferSeconds);
  start_countdown_display();
}

void GameOver::show_remaining_time() {
  if (h_.g.gameover != 1 || !Node_GameOver1->shown()) return;
  Label_GO_remainingTime->text = std::to_string(static_cast<int>(Timer_GO->time_left()));
}

// Runs only while the offer counts down, so a screen at rest has nothing to redraw.
void GameOver::start_countdown_display() {
  stop_countdown_display();
  show_remaining_time();
  countdown_display_ =
      h_.clock().every_frame(Node_GameOver1, [this](double) { show_remaining_time(); });
}

void GameOver::stop_countdown_display() {
  if (countdown_display_ != 0) h_.clock().cancel(countdown_display_);
  countdown_display_ = 0;
}

void GameOver::show_final_panel() {
  // A continue's video still up may yet carry the continue out.
  if (h_.f.offer != screen::OfferStep::Video) h_.f.offer = screen::OfferStep::Final;
  stop_countdown_display();
  Node_GameOver1->visible = false;
  Node_GameOver2->visible = true;
  Label_GO_score->text = data::comma_sep(h_.g.score);
  Label_GO_best->text = data::comma_sep(h_.g.bestScore);
  game_over_layout::show_new_best(*Node_GameOver2, h_.g.score > 0 && h_.g.score >= h_.g.bestScore);
}

void GameOver::_on_Timer_GO_timeout() {
  show_final_panel();
}

void GameOver::_on_Button_no_pressed() {
  h_.play("click");
  Timer_GO->stop();
  paused_left_ = 0;
  show_final_panel();
}

void GameOver::_on_Button_continue_pressed() {
  h_.play("click");
  h_.sv.ads.hide_banner();
  if (!h_.sv.ads.is_rewarded_loaded()) {
    carry_out_continue();
    return;
  }
  h_.f.offer = screen::OfferStep::Video;
  // The offer waits under the video: its time must not run out meanwhile.
  paused_left_ = Timer_GO->time_left();
  Timer_GO->stop();
  stop_countdown_display();
  screen::Home::call(h_.hooks.show_video, screen::VideoFor::Continue);
}

void GameOver::resume_countdown() {
  h_.f.offer = Node_GameOver2->visible ? screen::OfferStep::Final : screen::OfferStep::Counting;
  if (paused_left_ <= 0 || !Node_GameOver1->visible || h_.g.gameover != 1) return;
  Timer_GO->start(paused_left_);
  paused_left_ = 0;
  start_countdown_display();
}

void GameOver::carry_out_continue() {
  h_.f.offer = screen::OfferStep::None;
  Timer_GO->stop();
  paused_left_ = 0;
  stop_countdown_display();
  Node_GameOver1->visible = false;
  // A countdown that ran out before the reward left the final panel up.
  Node_GameOver2->visible = false;
  h_.sv.ads.show_banner();
  h_.game.continue_game();
  for (data::Cell c : rules::kContinueCells) h_.board->draw_cell(c.lane, c.row);
  h_.board->fill_blanks();
  h_.holds.release(screen::LaneHold::GameOver);
}

void GameOver::_on_btn_restart_pressed() {
  h_.play("startup");
  restart_reset();
}

void GameOver::restart_reset() {
  Timer_GO->stop();
  paused_left_ = 0;
  stop_countdown_display();
  h_.logged.start_new();
  h_.game.begin();
  h_.board->show_score();
  h_.board->show_tier();
  h_.board->redraw();
  h_.board->generateNextNumber();
  h_.game_data.save_game(h_.g);
  // The prices follow the multiplier just reset.
  h_.wallet->write_cost_labels();
  // The undo record names a cell of the board just emptied.
  screen::Home::call(h_.hooks.set_undo_enabled, false);
  Node_GameOver2->visible = false;
  h_.f.offer = screen::OfferStep::None;
  h_.holds.release(screen::LaneHold::GameOver);
}

nlohmann::json GameOver::fields() const {
  return {{"Timer_GO", Timer_GO->running()},
          {"Timer_GO_left", Timer_GO->time_left()},
          {"Timer_GO_paused_left", paused_left_}};
}

}  // namespace board
