#include "board/board.h"
#include "board/home_layout.h"
#include "board/style.h"
#include "data/count_ceiling.h"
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

void Board::refresh_cells_around(data::Cell c) {
  const data::Cell around[] = {
      c, {c.lane, c.row - 1}, {c.lane, c.row + 1}, {c.lane + 1, c.row}, {c.lane - 1, c.row}};
  for (data::Cell n : around) {
    if (!data::is_playing_cell(n.lane, n.row)) continue;
    const int id = data::block_at(h_.g.LanesArray, n);
    if (id != 0) labels_[n.lane][n.row]->text = catalogue().label(id);
  }
}

void Board::checkAdjacents() {
  data::Globals& g = h_.g;
  ScreenFields& f = h_.f;
  h_.holds.take(LaneHold::Turn);
  found_adjacent = 0;
  const std::vector<data::Cell> entries = g.FocusLaneRow;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const data::Cell c = *it;
    refresh_cells_around(c);
    if (std::optional<Merge> m = find_merge(g.LanesArray, c)) {
      f.undoPossible = 0;
      g.tempFocusLaneRow.push_back(m->next);
      comboCounter();
      combo_pos = cell_pos(m->keeper.lane, m->keeper.row);
      for (const SlideSpec& s : m->slides)
        slide(s.kind, cell_pos(s.target.lane, s.target.row), view_tint(s.tint1),
              view_tint(s.tint2));
      for (data::Cell v : m->merging) cells_[v.lane][v.row]->tint = style::clear();
      int& keeper = data::block_at(g.LanesArray, m->keeper);
      keeper += m->k;
      if (keeper > g.maxOcta) {
        g.maxOcta = keeper;
        g.maxOctaMinusOne = keeper - 1;
        g.maxOctaMinusTwo = keeper - 2;
        g.maxOctaPlusOne = keeper + 1;
        g.newMaxOcta = 1;
      }
      f.addScore = catalogue().face_value(keeper) * g.myScoreMultiplier;
      for (data::Cell e : m->emptied) data::block_at(g.LanesArray, e) = 0;
      found_adjacent = 1;
    }
    refresh_cells_around(c);
    g.score = data::capped_add(g.score, f.addScore);
    f.addScore = 0;
    show_score();
  }
  g.FocusLaneRow = g.tempFocusLaneRow;
  g.tempFocusLaneRow.clear();
  if (found_adjacent == 1) {
    pause1();
  } else {
    g.FocusLaneRow.clear();
    finish_cycle();
  }
}

void Board::comboCounter() {
  const int n = ++h_.g.comboCounter;
  static constexpr const char* kCues[] = {"bip1", "bip2", "bip3", "bip4", "bip5", "bip6"};
  h_.play(kCues[std::min(n, 6) - 1]);
}

void Board::slide(Slide kind, scene::Vec2 target, scene::Color tint1, scene::Color tint2) {
  scene::Node* copy = anim_instances_->add(home_layout::make_scn_anims());
  const scene::Vec2 c = target + scene::Vec2{43, 43};
  struct Shape {
    int still;
    int moving;
    bool still_takes_tint2;
    scene::Vec2 from;
  };
  Shape s{};
  switch (kind) {
    case Slide::up:
      s = {1, 2, true, target + scene::Vec2{43, 135}};
      break;
    case Slide::down:
      s = {3, 4, false, target + scene::Vec2{43, -49}};
      break;
    case Slide::toLeft:
      s = {5, 6, false, target + scene::Vec2{135, 43}};
      break;
    case Slide::toRight:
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
  scene::tween_pos(h_.clock(), moving, s.from, c, 0.2, [this] { clear_anim_instances(); });
}

void Board::clear_anim_instances() {
  std::vector<scene::Node*> copies;
  for (const auto& child : anim_instances_->children()) copies.push_back(child.get());
  for (scene::Node* copy : copies) h_.scene.discard(copy);
}

}  // namespace board
