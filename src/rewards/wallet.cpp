/*
 * Displays changes of the diamond balance that the game has already made: the label counts towards
 * the balance in timed steps, gems fly to it and the prices are recoloured. The balance itself is
 * only read here; shown_ is the number the counts have reached, and counts_ is how many of them
 * are running. Each begin_count needs one end_count, since shown_ snaps to the balance only when
 * no count is left. While gems fly, a copy of the label stands in for the real one until both the
 * counts and the gems are done.
 */
#include "rewards/wallet.h"

#include <cmath>

#include "board/board.h"
#include "board/style.h"
#include "data/comma_sep.h"
#include "data/count_ceiling.h"
#include "rewards/price_tint_layout.h"
#include "rewards/wallet_layout.h"

namespace rewards {

namespace {

// Seconds between two steps of the label. Going up by 1 a step, a gain of 100 takes 2.4 s; going
// down by 10 a step, a loss of 100 takes 0.24 s.
constexpr double kStep = 0.024;
constexpr std::int64_t kCountUpFrom = 50;
constexpr double kBump = 0.16;

}  // namespace

Wallet::Wallet(screen::Home& home) : h_(home), gems_(home.scene, *home.root) {
  gems_.on_landing = [this](std::int64_t share) { land_gem(share); };
  lbl_myDiamonds = h_.node("lbl_myDiamonds");
  icon_group_ = h_.node("Node_Sprites");
  label_group_ = h_.node("Node_Labels");
  lbl_cost_hammer = h_.node("lbl_cost_hammer");
  lbl_cost_swap = h_.node("lbl_cost_swap");
  lbl_cost_undo = h_.node("lbl_cost_undo");
  // The panel must exist before its label is looked up and its animation is built on it.
  Node_RewardedAnim = wallet_layout::build_presentation(*h_.root);
  Label_reward = Node_RewardedAnim->require("Label_reward");
  Anim_bigDiamond = std::make_unique<scene::Anim>(h_.clock(), h_.root, "Anim_bigDiamond", 2.0);
  wallet_layout::build_big_diamond_anim(*Node_RewardedAnim, *Anim_bigDiamond);
  // The count starts with the animation, and its gems leave from the centre of the big diamond.
  // Without a positive reward the animation plays with no count.
  Anim_bigDiamond->on_start = [this] {
    const scene::Rect big = Node_RewardedAnim->require("Sprite_bigDiamond")->world_rect();
    if (h_.g.reward.has_value() && *h_.g.reward > 0)
      increment_myDiamonds(*h_.g.reward, {big.x + big.w / 2, big.y + big.h / 2});
  };
  // Both branches release the hold taken in returnFromReward. When a removal notice is owed it is
  // opened before the release, so the lanes are not let go ahead of it, and the panel is left
  // visible.
  Anim_bigDiamond->on_end = [this] {
    write_cost_labels();
    if (h_.game.removal_due() && h_.f.notice == screen::NoticeStep::Owed) {
      screen::Home::call(h_.hooks.open_new_block_notice);
      h_.holds.release(screen::LaneHold::Presentation);
    } else {
      // A second reward after the notices were shown has nothing left to lead on to.
      Node_RewardedAnim->visible = false;
      h_.holds.release(screen::LaneHold::Presentation);
    }
    h_.f.reward = screen::RewardStep::None;
  };
}

void Wallet::show_balance() {
  // A running count still has steps to add to shown_, so overwriting it now would count them
  // twice.
  if (counts_ == 0) shown_ = h_.g.myDiamonds;
  lbl_myDiamonds->text = data::comma_sep(shown_);
  tint_prices();
}

void Wallet::write_cost_labels() {
  lbl_cost_hammer->text = std::to_string(h_.game.price(rules::Tool::Hammer));
  lbl_cost_swap->text = std::to_string(h_.game.price(rules::Tool::Swap));
  lbl_cost_undo->text = std::to_string(h_.game.price(rules::Tool::Undo));
  tint_prices();
}

// Goes by the game's balance and not by shown_, so a price changes colour at once while the label
// is still counting.
void Wallet::tint_prices() {
  lbl_cost_hammer->text_color =
      price_tint_layout::price_color(h_.game.affords(rules::Tool::Hammer));
  lbl_cost_swap->text_color = price_tint_layout::price_color(h_.game.affords(rules::Tool::Swap));
  lbl_cost_undo->text_color = price_tint_layout::price_color(h_.game.affords(rules::Tool::Undo));
}

void Wallet::lower_counter() {
  icon_group_->z = 0;
  label_group_->z = 0;
}

void Wallet::hide_presentation() {
  Node_RewardedAnim->visible = false;
}

void Wallet::begin_count() {
  ++counts_;
  tint_prices();
  h_.play("coins");
  lbl_myDiamonds->font_size = 26;
  lbl_myDiamonds->text_color = style::gold();
}

void Wallet::end_count() {
  // Lowered first, because show_balance takes over the real balance only at zero.
  --counts_;
  lbl_myDiamonds->font_size = 18;
  lbl_myDiamonds->text_color = style::white();
  show_balance();
  if (counts_ == 0 && gems_.in_flight() == 0) end_landing();
  h_.logged.keep();
}

void Wallet::step_label(std::int64_t change) {
  shown_ += change;
  lbl_myDiamonds->text = data::comma_sep(shown_);
}

// The game has put the whole gain in the balance already; it is kept at
// once, so neither a save made mid-count nor a kill nor a restart can lose
// what the counter has yet to show.
void Wallet::increment_myDiamonds(std::int64_t gain) {
  if (gain <= 0) return;
  h_.logged.keep();
  begin_count();
  // A small gain shows in a single step, and the count is then held open for a second so the gold
  // look can be seen.
  if (gain < kCountUpFrom) {
    step_label(gain);
    h_.clock().after(1.0, lbl_myDiamonds, [this] { end_count(); });
    return;
  }
  count_up(gain);
}

void Wallet::increment_myDiamonds(std::int64_t gain, scene::Vec2 from) {
  // Read before the count starts, since its first step moves shown_ at once.
  const std::int64_t before = shown_;
  increment_myDiamonds(gain);
  if (gain <= 0) return;
  // A second gain while gems are flying reuses the copy, and its gems add to the same number.
  if (landing_ == nullptr && lbl_myDiamonds->parent() != nullptr) {
    const scene::Node& l = *lbl_myDiamonds;
    auto copy = scene::make_label("", l.pos, l.size, data::comma_sep(before), l.font_size);
    copy->bold = l.bold;
    copy->text_color = l.text_color;
    copy->halign = l.halign;
    copy->valign = l.valign;
    copy->pivot = l.size * 0.5f;
    copy->z = l.z;
    landing_ = l.parent()->add(std::move(copy));
    landed_shown_ = before;
    lbl_myDiamonds->stood_in = true;
  }
  // The same length as the label's own count: 1 s for a small gain, 100 * 0.024 = 2.4 s for 100.
  gems_.send(gain, from, gain < kCountUpFrom ? 1.0 : static_cast<double>(gain) * kStep);
}

void Wallet::land_gem(std::int64_t share) {
  if (landing_ == nullptr) return;
  landed_shown_ += share;
  scene::Node* c = landing_;
  c->text = data::comma_sep(landed_shown_);
  c->font_size = lbl_myDiamonds->font_size;
  c->text_color = lbl_myDiamonds->text_color;
  // Stops the bump of the gem before, so two tweens never set the scale together.
  h_.clock().cancel_owner(c);
  h_.clock().tween(kBump, c, [c](float t) {
    const float u = std::sqrt(t);
    c->scale = 1 + 0.18f * (1 - u) * (1 - u);
  });
  // The flight lowers its number before it calls here, so the last gem already sees zero.
  if (gems_.in_flight() == 0 && counts_ == 0) end_landing();
}

void Wallet::end_landing() {
  if (landing_ == nullptr) return;
  h_.scene.discard(landing_);
  landing_ = nullptr;
  lbl_myDiamonds->stood_in = false;
}

void Wallet::count_up(std::int64_t left) {
  if (left <= 0) {
    end_count();
    return;
  }
  step_label(1);
  h_.clock().after(kStep, lbl_myDiamonds, [this, left] { count_up(left - 1); });
}

// The game took the price with the tool's action, so a tool priced during
// the count can never overdraw the balance; the count only catches up.
void Wallet::reduce_myDiamonds(std::int64_t loss) {
  if (loss <= 0) return;
  begin_count();
  // A loss of 25 gives two steps of 10 and a last one of 5; a loss of 30 gives three steps and a
  // last one of 0.
  count_down(loss / 10, loss);
}

// The counter drops by 10 a step and then by whatever is still owed.
void Wallet::count_down(std::int64_t steps_left, std::int64_t still_owed) {
  if (steps_left == 0) {
    step_label(-still_owed);
    end_count();
    return;
  }
  step_label(-10);
  h_.clock().after(kStep, lbl_myDiamonds,
                   [this, steps_left, still_owed] { count_down(steps_left - 1, still_owed - 10); });
}

// Changes no balance itself: the animation's start callback begins the count and its end callback
// frees the lanes. The counter is raised so that it stays in view over the panel.
void Wallet::returnFromReward() {
  h_.holds.take(screen::LaneHold::Presentation);
  icon_group_->z = style::kZCounterRaised;
  label_group_->z = style::kZCounterRaised;
  Node_RewardedAnim->visible = true;
  Label_reward->text = "+" + std::to_string(h_.g.reward.value_or(0));
  Anim_bigDiamond->play();
  h_.board->show_tier();
  screen::Home::call(h_.hooks.discard_popups);
}

}  // namespace rewards
