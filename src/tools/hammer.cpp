/*
 * Runs the hammer from the button press to the payment as a chain of timed steps. A cell tap goes
 * through select to hammer_simulation, whose 1.0 s flight ends in strike; Timer4, Timer5 and
 * Timer6 then lead to lift, explode and pay, which comes 3.8 s after the tap. The steps share the
 * target in hammer_lane and hammer_row and the amount in paid_, so these must not change until the
 * last step that reads them has run.
 */
#include "tools/hammer.h"

#include <utility>

#include "board/board.h"
#include "rewards/wallet.h"
#include "scene/tween.h"
#include "tools/tools_layout.h"

namespace tools {

namespace {

using scene::Vec2;

// Offsets added to a cell's cell_pos: a cell at (100, 200) would bring the hammer to (105, 220).
constexpr Vec2 kHammerAtCell{5, 20};
constexpr Vec2 kEffect1AtCell{10, 20};
constexpr Vec2 kEffect2AtCell{5, 20};
constexpr Vec2 kCellCentre{43, 43};

}  // namespace

// The timers and the back button capture this, so the object must stay at one address while they
// can fire. The sprites are looked up in Node_hammer, which the header therefore declares before
// them.
Hammer::Hammer(screen::Home& home, Hint& hint)
    : h_(home),
      hint_(hint),
      Node_hammer(tools_layout::build_hammer(*home.frame)),
      Sprite_bigHammer(Node_hammer->require("Sprite_bigHammer")),
      Sprite_smasheffect1(Node_hammer->require("Sprite_smasheffect1")),
      Sprite_smasheffect2(Node_hammer->require("Sprite_smasheffect2")),
      Sprite_explosion1(tools_layout::build_explosion(*home.frame)),
      Timer4(home.clock(), home.root, "Timer4", 1.2, [this] { lift(); }),
      Timer5(home.clock(), home.root, "Timer5", 0.6, [this] { explode(); }),
      Timer6(home.clock(), home.root, "Timer6", 1.0, [this] { pay(); }) {
  Anim_hammer1 = std::make_unique<scene::Anim>(h_.clock(), h_.root, "Anim_hammer1", 1.0);
  Anim_hammer2 = std::make_unique<scene::Anim>(h_.clock(), h_.root, "Anim_hammer2", 0.9, true);
  tools_layout::build_hammer_anims(*Node_hammer, *Anim_hammer1, *Anim_hammer2);
  Node_hammer->require("btn_hammer_back")->on_pressed = [this] { _on_btn_hammer_back_pressed(); };
}

std::int64_t Hammer::price() const {
  return h_.game.price(rules::Tool::Hammer);
}

// Nothing is charged here; the price is taken in lift. The test of what the player affords comes
// before the hold and the mode are set, so a refused tap leaves neither behind.
void Hammer::_on_btn_hammer_pressed() {
  h_.play("HammerSwap");
  if (!h_.game.affords(rules::Tool::Hammer)) {
    hint_.show();
    return;
  }
  h_.holds.take(screen::LaneHold::ToolMode);
  h_.board->lanes_invisible();
  h_.f.tool = screen::ToolMode::Hammer;
  Node_hammer->visible = true;
  Anim_hammer1->play();
  Anim_hammer2->play();
}

void Hammer::_on_btn_hammer_back_pressed() {
  h_.play("click");
  h_.board->lanes_visible();
  h_.f.tool = screen::ToolMode::None;
  h_.holds.release(screen::LaneHold::ToolMode);
  Node_hammer->visible = false;
  Anim_hammer1->stop();
  Anim_hammer2->stop();
  rest_sprites();
}

// Undoes what the tweens and the swing moved, but not the hammer's alpha, which explode restores
// itself.
void Hammer::rest_sprites() {
  Sprite_bigHammer->pos = tools_layout::kBigHammerRest;
  Sprite_bigHammer->scale = 1;
  Sprite_bigHammer->rotation = 0;
  Sprite_smasheffect1->pos = tools_layout::kSmashEffect1Rest;
  Sprite_smasheffect1->scale = 1;
  Sprite_smasheffect2->pos = tools_layout::kSmashEffect2Rest;
  Sprite_smasheffect2->scale = 1;
}

// Stores the target first, because hammer_simulation reads it from the fields. The pulse stops
// because its Scale tracks would write the same property as the shrinking tweens.
void Hammer::select(scene::Node* button, int lane, int row) {
  hammer_button = button;
  hammer_lane = lane;
  hammer_row = row;
  Anim_hammer2->stop();
  hammer_simulation();
}

void Hammer::hammer_simulation() {
  if (h_.f.tool != screen::ToolMode::Hammer || hammer_button == nullptr) return;
  // A result that tests true is a refusal: the mode stays on and another cell can be tapped.
  if (h_.game.may_smash({hammer_lane, hammer_row})) return;
  // With the mode off, cell taps no longer reach select, which keeps the target fixed for the
  // later steps.
  h_.f.tool = screen::ToolMode::None;
  // The smash is a turn: the lanes and the undo stay off until its cycle's
  // turn end, even if the back button shows the lanes early.
  h_.holds.take(screen::LaneHold::Turn);
  // Released only after Turn is taken, so there is no moment without a hold between the two.
  h_.holds.release(screen::LaneHold::ToolMode);
  screen::Home::call(h_.hooks.set_undo_enabled, false);

  Sprite_smasheffect1->visible = false;
  Sprite_smasheffect2->visible = false;
  Sprite_bigHammer->rotation = 0;
  Node_hammer->z = tools_layout::kZHammerSmashing;
  const Vec2 at = board::Board::cell_pos(hammer_lane, hammer_row);
  scene::Clock& clock = h_.clock();
  // All six tweens last 1.0 s, and only this one carries the callback, so strike runs once.
  scene::tween_pos(clock, Sprite_bigHammer, Sprite_bigHammer->pos, at + kHammerAtCell, 1.0,
                   [this] { strike(); });
  scene::tween_scale(clock, Sprite_bigHammer, 1, 0.5f, 1.0);
  scene::tween_pos(clock, Sprite_smasheffect1, Sprite_smasheffect1->pos, at + kEffect1AtCell, 1.0);
  scene::tween_scale(clock, Sprite_smasheffect1, 1, 0.01f, 1.0);
  scene::tween_pos(clock, Sprite_smasheffect2, Sprite_smasheffect2->pos, at + kEffect2AtCell, 1.0);
  scene::tween_scale(clock, Sprite_smasheffect2, 1, 0.01f, 1.0);
}

// The swing takes 1.0 s; the 1.2 s of Timer4 let it finish before lift moves the hammer.
void Hammer::strike() {
  Anim_hammer1->play();
  Anim_hammer2->play();
  Timer4.start();
}

// The game's data changes here, while the cell is redrawn only in explode. The 0.5 s tweens end
// before Timer5 fires at 0.6 s; longer ones would work against rest_sprites.
void Hammer::lift() {
  scene::tween_pos(h_.clock(), Sprite_bigHammer, Sprite_bigHammer->pos,
                   tools_layout::kBigHammerRest, 0.5);
  scene::tween_alpha(h_.clock(), Sprite_bigHammer, 1, 0, 0.5);
  const std::int64_t before = h_.g.myDiamonds;
  h_.game.smash({hammer_lane, hammer_row});
  // The measured drop in diamonds: 500 before and 400 after give 100.
  paid_ = before - h_.g.myDiamonds;
  Timer5.start();
}

void Hammer::explode() {
  // Takes back the fade of lift; without this the hammer would still be transparent when the mode
  // next opens.
  Sprite_bigHammer->tint = Sprite_bigHammer->tint.with_alpha(1);
  rest_sprites();
  Sprite_smasheffect1->visible = true;
  Sprite_smasheffect2->visible = true;
  // The effects' idle pulse has nothing to show on a hidden panel.
  Anim_hammer2->stop();
  Node_hammer->visible = false;
  Node_hammer->z = tools_layout::kZHammerWaiting;

  h_.board->draw_cell(hammer_lane, hammer_row);
  scene::Node* boom = Sprite_explosion1;
  boom->scale = 0.01f;
  boom->rotation = 0;
  boom->pos = board::Board::cell_pos(hammer_lane, hammer_row) + kCellCentre;
  boom->visible = true;
  h_.play("hammer_explosion");
  // Both tweens write the product of the two factors, so neither overwrites the other. The scale
  // starts at 0.01 * 1 and ends at 1 * 0.01; with a linear t it is 1 * 0.406 at 0.3 s, when the
  // growing ends.
  explosion_grow_ = 0.01f;
  explosion_shrink_ = 1;
  h_.clock().tween(0.3, boom, [this, boom](float t) {
    explosion_grow_ = 0.01f + 0.99f * t;
    boom->scale = explosion_grow_ * explosion_shrink_;
  });
  h_.clock().tween(
      0.5, boom,
      [this, boom](float t) {
        explosion_shrink_ = 1 - 0.99f * t;
        boom->scale = explosion_grow_ * explosion_shrink_;
        boom->rotation = 40 * t;
      },
      [boom] {
        boom->visible = false;
        boom->pos = tools_layout::kExplosionPark;
      });
  Timer6.start();
}

// Clearing paid_ while reading it means one smash hands its amount to the wallet once.
void Hammer::pay() {
  h_.wallet->reduce_myDiamonds(std::exchange(paid_, 0));
  h_.board->lanes_visible();
  h_.board->fill_blanks();
}

// The target stays set after a smash. The three timers also read false during the 1.0 s flight,
// before strike.
nlohmann::json Hammer::fields() const {
  return {{"hammer_button", hammer_button != nullptr ? hammer_button->name() : ""},
          {"hammer_lane", hammer_lane},
          {"hammer_row", hammer_row},
          {"Timer4", Timer4.running()},
          {"Timer5", Timer5.running()},
          {"Timer6", Timer6.running()}};
}

}  // namespace tools
