/*
 * Binds the scene nodes of the game screen to the game state and keeps the two in step: cells,
 * lane buttons, next block, scores and tier. The constructor also wires the resolution cycle.
 * Timer1 redraws and leads through pause3 to Timer3, which runs fill_blanks, while Timer2 redraws
 * and runs the merge pass. Views are written from h_.g and h_.game, so the state has to change
 * before the matching show or draw call.
 */
#include "board/board.h"

#include <utility>

#include "board/block_style.h"
#include "board/home_layout.h"
#include "board/style.h"
#include "data/comma_sep.h"
#include "scene/tween.h"

namespace board {

namespace {

const data::Catalogue& catalogue() {
  return data::Dict_numbers();
}

}  // namespace

Board::Board(screen::Home& home)
    : h_(home),
      effects_(home.scene, *home.frame),
      score_roll_(home.scene, *home.node("lbl_score")),
      best_roll_(home.scene, *home.node("lbl_bestScore")),
      Timer1(home.clock(), home.root, "Timer1", 0.01,
             [this] {
               redraw();
               pause3();
             }),
      Timer2(home.clock(), home.root, "Timer2", 0.15,
             [this] {
               redraw();
               checkAdjacents();
             }),
      Timer3(home.clock(), home.root, "Timer3", 0.2, [this] { fill_blanks(); }) {
  scene::Node& frame = *h_.frame;
  // Lanes and rows count from 1, as the node names do (btn_1_1 to btn_5_7), so index 0 of these
  // arrays stays null.
  for (int lane = 1; lane <= 5; ++lane) {
    for (int row = 1; row <= 7; ++row) {
      const std::string suffix = std::to_string(lane) + "_" + std::to_string(row);
      cells_[lane][row] = frame.require("btn_" + suffix);
      labels_[lane][row] = frame.require("lbl_" + suffix);
    }
    lanes_[lane] = frame.require("btn_lane" + std::to_string(lane));
    // The lane is captured by value, so each button keeps its own number after the loop has moved
    // on.
    lanes_[lane]->on_pressed = [this, lane] { _on_btn_lane_pressed(lane); };
  }
  h_.holds.on_change = [this] { apply_lanes(); };
  // Brings the buttons in line with the holds as they stand now, without waiting for a change.
  apply_lanes();
  preview_ = h_.node("Sprite_next");
  preview_label_ = preview_->require("Label");
  lbl_score = h_.node("lbl_score");
  lbl_bestScore = h_.node("lbl_bestScore");
  lbl_scoreMultiplier = h_.node("lbl_scoreMultiplier");
  lbl_level2 = h_.node("lbl_level2");
  slider_ = frame.require("Spr_SlidingAnim");
  anim_instances_ = frame.require("node_anim_instances");
  lbl_Combo_1 = frame.require("lbl_Combo_1");
  lbl_Combo_2 = frame.require("lbl_Combo_2");
  Anim_combo1 = std::make_unique<scene::Anim>(h_.clock(), h_.root, "Anim_combo1", 1.0);
  Anim_combo_gems = std::make_unique<scene::Anim>(h_.clock(), h_.root, "Anim_combo_gems", 0.8);
  // Looks up the praise label and the gem group from the root, so both must already be in the
  // tree.
  home_layout::build_combo_anims(*h_.root, *Anim_combo1, *Anim_combo_gems);
  Anim_combo1->on_start = [this] {
    Anim_combo_gems->play();
    h_.game.pay_combo();
    // The game may have paid it already, at an intent that came first: show it all the same.
    const std::int64_t combo = std::exchange(praised_, 0);
    // The exchange above leaves praised_ at 0, so playing the animation again without a new
    // combo_praise credits nothing more. The amount goes to the wallet with the centre of the
    // praise pill.
    const scene::Rect praise = lbl_Combo_1->world_rect();
    if (combo > 0 && h_.wallet != nullptr)
      h_.wallet->increment_myDiamonds(combo, {praise.x + praise.w / 2, praise.y + praise.h / 2});
  };
  Anim_combo1->on_end = [this] {
    lbl_Combo_1->visible = false;
    lbl_Combo_2->visible = false;
  };
}

scene::Vec2 Board::cell_pos(int lane, int row) {
  return {static_cast<float>(data::cell_x(lane)), static_cast<float>(data::cell_y(row))};
}

void Board::draw_cell(int lane, int row) {
  const int id = data::block_at(h_.g.LanesArray, lane, row);
  scene::Node* view = cells_[lane][row];
  scene::Node* label = labels_[lane][row];
  // A cell without a block keeps its node: it only gets the clear tint and the text "0", the same
  // state make_tile gives a new tile.
  if (!data::Catalogue::is_block(id)) {
    label->text = "0";
    view->tint = style::clear();
    return;
  }
  const scene::Color tint = catalogue().tint(id);
  label->text = catalogue().label(id);
  label->text_color = label_color_for(tint);
  view->tint = tint;
}

void Board::redraw() {
  for (int lane = 1; lane <= 5; ++lane)
    for (int row = 1; row <= 7; ++row) draw_cell(lane, row);
}

void Board::apply_lanes() {
  for (int lane = 1; lane <= 5; ++lane) lanes_[lane]->enabled = h_.holds.open(lane);
}

void Board::lanes_invisible() {
  for (int lane = 1; lane <= 5; ++lane) lanes_[lane]->visible = false;
}

void Board::lanes_visible() {
  for (int lane = 1; lane <= 5; ++lane) lanes_[lane]->visible = true;
}

void Board::show_preview(int id) {
  const scene::Color tint = catalogue().tint(id);
  preview_->tint = tint;
  preview_label_->text = catalogue().label(id);
  preview_label_->text_color = label_color_for(tint);
}

void Board::generateNextNumber() {
  if (h_.game.tutorial()) {
    preview_->scale = 1;
    show_preview(h_.game.next());
    return;
  }
  // Shrunk before the new block is written, so it never shows at full size ahead of the 0.2 s
  // pop-in.
  preview_->scale = 0.01f;
  show_preview(h_.game.next());
  scene::tween_scale(h_.clock(), preview_, 0.01f, 1, 0.2);
}

void Board::first_next_block() {
  h_.game.begin();
  preview_->scale = 1;
  show_preview(h_.game.next());
}

void Board::show_score() {
  lbl_score->text = data::comma_sep(h_.g.score);
  score_roll_.to(h_.g.score);
  // Below the best score the best label has nothing new to show: at 300 against a best of 500 only
  // the score is written.
  if (h_.g.score >= h_.g.bestScore) {
    lbl_bestScore->text = data::comma_sep(h_.g.bestScore);
    best_roll_.to(h_.g.bestScore);
  }
}

void Board::show_level() {
  lbl_level2->text = h_.g.myLevel;
}

void Board::show_tier() {
  lbl_scoreMultiplier->text = "x" + std::to_string(h_.g.myScoreMultiplier);
  show_level();
}

// Writes the whole top bar and the tool prices in one go. h_.wallet must be set by now, since it
// is dereferenced here.
void Board::write_labels() {
  const data::Globals& g = h_.g;
  lbl_score->text = data::comma_sep(g.score);
  lbl_bestScore->text = data::comma_sep(g.bestScore);
  score_roll_.set(g.score);
  best_roll_.set(g.bestScore);
  h_.wallet->show_balance();
  h_.wallet->write_cost_labels();
  show_tier();
}

// A snapshot of the turn flag (as 1 or 0), the combo position and which cycle timers are running.
nlohmann::json Board::fields() const {
  return {{"found_adjacent", h_.game.turn().found_adjacent() ? 1 : 0},
          {"combo_pos", {combo_pos.x, combo_pos.y}},
          {"Timer1", Timer1.running()},
          {"Timer2", Timer2.running()},
          {"Timer3", Timer3.running()}};
}

}  // namespace board
