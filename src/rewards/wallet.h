#pragma once

#include <cstdint>
#include <memory>

#include "rewards/gem_flight.h"
#include "scene/anim.h"
#include "screen/home.h"
#include "screen/purse.h"

namespace rewards {

// The diamond balance with its counting display, the big-diamond
// presentation and the tool price labels. Every gain and loss goes here.
class Wallet : public screen::Purse {
 public:
  explicit Wallet(screen::Home& home);

  // Adds `gain` to the balance and saves it, then counts the label up to it
  // and saves again; the caller goes on at once.
  void increment_myDiamonds(std::int64_t gain) override;
  void increment_myDiamonds(std::int64_t gain, scene::Vec2 from) override;
  // Takes `loss` off the balance, then counts the label down to it and saves;
  // the caller goes on at once.
  void reduce_myDiamonds(std::int64_t loss) override;
  // The big-diamond presentation of `reward`.
  void returnFromReward() override;

  // The balance, grouped, in its label (what the running counts show so far).
  void show_balance() override;
  void write_cost_labels() override;
  // The counter's two groups back to their normal draw order.
  void lower_counter() override;
  void hide_presentation() override;

  bool counting() const { return counts_ > 0; }
  const GemFlight& gems() const { return gems_; }

 private:
  void begin_count();
  void end_count();
  void count_up(std::int64_t left);
  void count_down(std::int64_t steps_left, std::int64_t still_owed);
  void step_label(std::int64_t change);
  void land_gem(std::int64_t share);
  void end_landing();
  // Each tool's price in gold, or in the warning colour when the balance cannot pay it.
  void tint_prices();

  screen::Home& h_;
  scene::Node* lbl_myDiamonds = nullptr;
  scene::Node* icon_group_ = nullptr;
  scene::Node* label_group_ = nullptr;
  scene::Node* Node_RewardedAnim = nullptr;
  scene::Node* Label_reward = nullptr;
  scene::Node* lbl_cost_hammer = nullptr;
  scene::Node* lbl_cost_swap = nullptr;
  scene::Node* lbl_cost_undo = nullptr;
  std::unique_ptr<scene::Anim> Anim_bigDiamond;
  GemFlight gems_;
  int counts_ = 0;
  // The balance as the counter shows it; the running counts bring it to myDiamonds.
  std::int64_t shown_ = 0;
  // While gems are on their way the counter draws, in place of the named
  // label, the balance before them and what has landed, so it rises as they arrive.
  scene::Node* landing_ = nullptr;
  std::int64_t landed_shown_ = 0;
};

}  // namespace rewards
