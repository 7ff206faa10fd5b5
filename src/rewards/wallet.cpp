#include "rewards/wallet.h"

#include "board/board.h"
#include "board/style.h"
#include "data/comma_sep.h"
#include "rewards/wallet_layout.h"

namespace rewards {

namespace {

constexpr double kStep = 0.024;
constexpr std::int64_t kCountUpFrom = 50;

}  // namespace

Wallet::Wallet(board::Home& home) : h_(home) {
  lbl_myDiamonds = h_.node("lbl_myDiamonds");
  icon_group_ = h_.node("Node_Sprites");
  label_group_ = h_.node("Node_Labels");
  Node_RewardedAnim = wallet_layout::build_presentation(*h_.root);
  Anim_bigDiamond = std::make_unique<scene::Anim>(h_.clock(), h_.root, "Anim_bigDiamond", 2.0);
  wallet_layout::build_big_diamond_anim(*Node_RewardedAnim, *Anim_bigDiamond);
  Anim_bigDiamond->on_start = [this] {
    if (h_.g.reward.has_value() && *h_.g.reward > 0) increment_myDiamonds(*h_.g.reward);
  };
  Anim_bigDiamond->on_end = [this] {
    write_cost_labels();
    const int removal = data::Dict_numbers().removal_id(h_.g.maxOcta);
    if (removal != 0 && h_.f.newMaxOctaUnlocked == 1) {
      board::Home::call(h_.hooks.open_new_block_notice);
    } else if (removal == 0 || h_.f.returnFromAdBreakorPlayAd == 1) {
      Node_RewardedAnim->visible = false;
      h_.board->lanes_enable();
    }
    h_.f.returnFromAdBreakorPlayAd = 0;
  };
}

void Wallet::show_balance() {
  lbl_myDiamonds->text = data::comma_sep(h_.g.myDiamonds);
}

void Wallet::write_cost_labels() {
  h_.node("lbl_cost_hammer")->text =
      std::to_string(data::Globals::costHammer + h_.g.myScoreMultiplier);
  h_.node("lbl_cost_swap")->text = std::to_string(data::Globals::costSwap + h_.g.myScoreMultiplier);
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
  h_.play("coins");
  lbl_myDiamonds->font_size = 26;
  lbl_myDiamonds->text_color = style::gold();
}

void Wallet::end_count() {
  --counts_;
  lbl_myDiamonds->font_size = 18;
  lbl_myDiamonds->text_color = style::white();
  h_.game_data.save_game(h_.g);
}

void Wallet::increment_myDiamonds(std::int64_t gain) {
  if (gain <= 0) return;
  begin_count();
  if (gain < kCountUpFrom) {
    h_.g.myDiamonds += gain;
    show_balance();
    h_.clock().after(1.0, lbl_myDiamonds, [this] { end_count(); });
    return;
  }
  count_up(gain);
}

void Wallet::count_up(std::int64_t left) {
  h_.g.myDiamonds += 1;
  show_balance();
  h_.clock().after(kStep, lbl_myDiamonds, [this, left] {
    if (left > 1)
      count_up(left - 1);
    else
      end_count();
  });
}

void Wallet::reduce_myDiamonds(std::int64_t loss) {
  if (loss <= 0) return;
  begin_count();
  count_down(loss / 10, loss);
}

// The balance drops by 10 a step; at the end whatever is still owed goes
// off the current balance, so a gain that landed meanwhile stays in it.
void Wallet::count_down(std::int64_t steps_left, std::int64_t still_owed) {
  if (steps_left == 0) {
    h_.g.myDiamonds -= still_owed;
    show_balance();
    end_count();
    return;
  }
  h_.g.myDiamonds -= 10;
  show_balance();
  h_.clock().after(kStep, lbl_myDiamonds,
                   [this, steps_left, still_owed] { count_down(steps_left - 1, still_owed - 10); });
}

void Wallet::returnFromReward() {
  h_.board->lanes_disable();
  icon_group_->z = style::kZCounterRaised;
  label_group_->z = style::kZCounterRaised;
  Node_RewardedAnim->visible = true;
  Node_RewardedAnim->find("Label_reward")->text = "+" + std::to_string(h_.g.reward.value_or(0));
  Anim_bigDiamond->play();
  h_.node("lbl_scoreMultiplier")->text = "x" + std::to_string(h_.g.myScoreMultiplier);
  h_.node("lbl_level2")->text = h_.g.myLevel;
  board::Home::call(h_.hooks.discard_popups);
}

}  // namespace rewards
