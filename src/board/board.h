#pragma once

#include <array>
#include <vector>

#include "board/merge_effects.h"
#include "board/score_roll.h"
#include "rules/merge_rule.h"
#include "scene/anim.h"
#include "scene/geometry.h"
#include "scene/timer.h"
#include "screen/home.h"

namespace board {

// The board of the game screen: the cell views, the lanes, the next block,
// the shot, the merge pass and the resolution cycle with its turn end.
class Board {
 public:
  explicit Board(screen::Home& home);

  // --- view (board_view.cpp) ---
  // Rewrites every cell view from the grid.
  void redraw();
  void draw_cell(int lane, int row);
  void lanes_invisible();
  void lanes_visible();
  // Shows the next block the game has drawn (with the pop-in outside the tutorial).
  void generateNextNumber();
  // The first next block of a screen, shown at once.
  void first_next_block();
  void show_preview(int id);
  void write_labels();
  void show_score();
  // The tier letter, and with show_tier the multiplier too, in the top bar.
  void show_level();
  void show_tier();

  // --- the shot (shot.cpp) ---
  void _on_btn_lane_pressed(int lane);
  void Action_btn_lane_pressed(int lane);
  // Waits 0.1 s, closes every gap toward row 1, redraws and starts pause2.
  void fill_blanks();

  // --- merging (merge.cpp) ---
  // Plays the model's merge pass: labels, slide effects, combo sounds.
  void checkAdjacents();
  // The combo sound for the count a merge reached.
  void comboCounter(int n);

  // --- the cycle (cycle.cpp) ---
  void pause1();
  void pause2();
  void pause3();
  void finish_cycle();
  // The praise of a combo of four or more, which pays it.
  void combo_praise();
  // Removes every merge-effect copy still shown.
  void clear_anim_instances();

  // Cell views by lane and row (1-based).
  scene::Node* cell(int lane, int row) const { return cells_[lane][row]; }
  scene::Node* cell_label(int lane, int row) const { return labels_[lane][row]; }
  scene::Node* lane_button(int lane) const { return lanes_[lane]; }
  MergeEffects& effects() { return effects_; }
  // Top-left corner of a cell view, in the frame.
  static scene::Vec2 cell_pos(int lane, int row);

  nlohmann::json fields() const;

  scene::Vec2 combo_pos{0, 0};

 private:
  // The lane buttons as the holds leave them.
  void apply_lanes();
  void land_after_slide(data::Cell at, int block);
  void slide(rules::Slide kind, scene::Vec2 target, scene::Color tint1, scene::Color tint2);
  // The faces, pop and sparks of one merge of the pass.
  void dress_merge(const rules::PassEntry& e);
  // Writes the labels of the cells around c from the blocks the pass saw there.
  void refresh_cells_around(data::Cell c, const std::array<int, 5>& ids);
  scene::Color view_tint(data::Cell c) const;

  screen::Home& h_;
  std::array<std::array<scene::Node*, 8>, 6> cells_{};
  std::array<std::array<scene::Node*, 8>, 6> labels_{};
  std::array<scene::Node*, 6> lanes_{};
  scene::Node* preview_ = nullptr;
  scene::Node* preview_label_ = nullptr;
  scene::Node* slider_ = nullptr;
  scene::Node* anim_instances_ = nullptr;
  scene::Node* lbl_score = nullptr;
  scene::Node* lbl_bestScore = nullptr;
  scene::Node* lbl_scoreMultiplier = nullptr;
  scene::Node* lbl_level2 = nullptr;
  scene::Node* lbl_Combo_1 = nullptr;
  scene::Node* lbl_Combo_2 = nullptr;
  MergeEffects effects_;
  ScoreRoll score_roll_;
  ScoreRoll best_roll_;
  // The combo the last turn end praised, shown when its praise pays.
  std::int64_t praised_ = 0;
  scene::Timer Timer1;
  scene::Timer Timer2;
  scene::Timer Timer3;
  std::unique_ptr<scene::Anim> Anim_combo1;
  std::unique_ptr<scene::Anim> Anim_combo_gems;
};

}  // namespace board
