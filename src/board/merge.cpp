/*
 * Plays one pass of adjacency checks on the board's views. The game decides the merges; the code
 * here walks the reported entries in order, updating labels, sounding the step's tone, starting
 * the effects and sliding block pictures, then clears the merged cells' tints. A pass that merged
 * goes on to pause1, one that did not ends in finish_cycle.
 */
#include "board/board.h"
#include "board/home_layout.h"
#include "board/style.h"
#include "scene/tween.h"

namespace board {

namespace {

const data::Catalogue& catalogue() {
  return data::Dict_numbers();
}

}  // namespace

scene::Color Board::view_tint(data::Cell c) const {
  if (!data::is_playing_cell(c.lane, c.row)) return style::clear();
  return cells_[c.lane][c.row]->tint;
}

// An id of 0 leaves that cell's label text as it was, and cells outside the playing area are
// skipped.
void Board::refresh_cells_around(data::Cell c, const std::array<int, 5>& ids) {
  const std::array<data::Cell, 5> cells = rules::around(c);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const data::Cell n = cells[i];
    if (data::is_playing_cell(n.lane, n.row) && ids[i] != 0)
      labels_[n.lane][n.row]->text = catalogue().label(ids[i]);
  }
}

void Board::checkAdjacents() {
  h_.holds.take(screen::LaneHold::Turn);
  const rules::Pass pass = h_.game.checkAdjacents();
  effects_.begin_pass();
  for (const rules::PassEntry& e : pass.entries) {
    refresh_cells_around(e.focus, e.before);
    if (e.merge) {
      const rules::Merge& m = *e.merge;
      comboCounter(e.step);
      dress_merge(e);
      combo_pos = cell_pos(m.keeper.lane, m.keeper.row);
      // The slides take their tints from the cell views, so they start before the merging cells
      // are cleared below; the other way round they would pick up the cleared tint.
      for (const rules::SlideSpec& s : m.slides)
        slide(s.kind, cell_pos(s.target.lane, s.target.row), view_tint(s.tint1),
              view_tint(s.tint2));
      for (data::Cell v : m.merging) cells_[v.lane][v.row]->tint = style::clear();
    }
    refresh_cells_around(e.focus, e.after);
  }
  if (!pass.entries.empty()) show_score();
  if (pass.merged)
    pause1();
  else
    finish_cycle();
}

void Board::dress_merge(const rules::PassEntry& e) {
  const rules::Merge& m = *e.merge;
  std::vector<data::Cell> absorbed;
  for (data::Cell c : m.merging)
    if (!(c == m.keeper)) absorbed.push_back(c);
  // The pass reports the focus first and the cell above it second; the
  // keeper is one of the two.
  const bool keeps_focus = m.keeper == e.focus;
  const int result = e.after[keeps_focus ? 0 : 1];
  // The focus's old block, before[0], stands for the absorbed ones too, as a merge joins equal
  // blocks.
  effects_.merge(m.keeper, absorbed, e.before[0], result, e.step,
                 catalogue().face_value(result) * h_.g.myScoreMultiplier);
}

// Steps count from 1: step 1 plays bip1, while step 9 is capped to 6 and plays bip6. A step of 0
// would index before the array.
void Board::comboCounter(int n) {
  static constexpr const char* kCues[] = {"bip1", "bip2", "bip3", "bip4", "bip5", "bip6"};
  h_.play(kCues[std::min(n, 6) - 1]);
}

void Board::slide(rules::Slide kind, scene::Vec2 target, scene::Color tint1, scene::Color tint2) {
  scene::Node* copy = anim_instances_->add(home_layout::make_scn_anims());
  // Pictures are placed by their centre, 43 in from the cell's corner. The moving one starts 92
  // away along one axis: 135 is 43 + 92 and -49 is 43 - 92.
  const scene::Vec2 c = target + scene::Vec2{43, 43};
  struct Shape {
    int still;
    int moving;
    bool still_takes_tint2;
    scene::Vec2 from;
  };
  Shape s{};
  switch (kind) {
    case rules::Slide::up:
      s = {1, 2, true, target + scene::Vec2{43, 135}};
      break;
    case rules::Slide::down:
      s = {3, 4, false, target + scene::Vec2{43, -49}};
      break;
    case rules::Slide::toLeft:
      s = {5, 6, false, target + scene::Vec2{135, 43}};
      break;
    case rules::Slide::toRight:
      s = {7, 8, false, target + scene::Vec2{-49, 43}};
      break;
  }
  scene::Node* still = copy->require("Sprite_AnimOcta" + std::to_string(s.still));
  scene::Node* moving = copy->require("Sprite_AnimOcta" + std::to_string(s.moving));
  still->pos = c;
  still->tint = s.still_takes_tint2 ? tint2 : tint1;
  still->visible = true;
  moving->tint = s.still_takes_tint2 ? tint1 : tint2;
  moving->visible = true;
  // The first slide to end clears the copies of all of them, which fits because the slides of a
  // pass start together and last the same 0.2 s.
  scene::tween_pos(h_.clock(), moving, s.from, c, 0.2, [this] { clear_anim_instances(); });
}

// The pointers are gathered first, so discarding a copy cannot disturb the walk over the children.
void Board::clear_anim_instances() {
  std::vector<scene::Node*> copies;
  for (const auto& child : anim_instances_->children()) copies.push_back(child.get());
  for (scene::Node* copy : copies) h_.scene.discard(copy);
}

}  // namespace board
