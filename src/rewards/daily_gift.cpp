/*
 * Runs the daily diamond gift: a panel of three spinning digits that the player stops and then
 * claims. Opening it starts the spin or, when today's gift is taken, a countdown to midnight.
 * Stopping fixes the amount and plays the reveal; claiming pays it, records the date and saves. A
 * digit moves only while its spin flag and its wait flag are both 1, and its timer sets the wait
 * flag again after each step. Claim and back both leave through close, which resets the panel.
 */
#include "rewards/daily_gift.h"

#include <algorithm>
#include <cmath>

#include "rewards/daily_gift_layout.h"
#include "rewards/wallet.h"

namespace rewards {

DailyGift::DailyGift(screen::Home& home)
    : h_(home),
      Timer_DG_1(home.clock(), home.root, "Timer_DG_1", 0.2, [this] { DG_WaitTimer_1 = 1; }),
      Timer_DG_10(home.clock(), home.root, "Timer_DG_10", 0.1, [this] { DG_WaitTimer_10 = 1; }),
      Timer_DG_100(home.clock(), home.root, "Timer_DG_100", 0.1, [this] { DG_WaitTimer_100 = 1; }) {
  Node_dailyGift = daily_gift_layout::build(*h_.root);
  scene::Node& p = *Node_dailyGift;
  Spr_redMark = h_.node("Spr_redMark");
  btn_DG = p.require("btn_DG");
  btn_DG_back = p.require("btn_DG_back");
  lbl_daily_00 = p.require("lbl_daily_00");
  lbl_daily_1 = p.require("lbl_daily_1");
  lbl_daily_2 = p.require("lbl_daily_2");
  lbl_daily_next = p.require("lbl_daily_next");
  Node_btn_claim = p.require("Node_btn_claim");
  Sprite_diamond = p.require("Sprite_diamond");
  Label_1 = p.require("Label_1");
  Label_10 = p.require("Label_10");
  Label_100 = p.require("Label_100");
  Label_1->text = std::to_string(a1);
  Label_10->text = std::to_string(a10);
  Label_100->text = std::to_string(a100);

  Anim_DB_rays = std::make_unique<scene::Anim>(h_.clock(), Node_dailyGift, "Anim_DB_rays",
                                               daily_gift_layout::kRaysTurn, true);
  Anim_DG_1 = std::make_unique<scene::Anim>(h_.clock(), Node_dailyGift, "Anim_DG_1",
                                            daily_gift_layout::kReveal);
  daily_gift_layout::build_anims(p, *Anim_DB_rays, *Anim_DG_1);
  Anim_DG_1->on_end = [this] {
    h_.play("DB_won");
    Sprite_diamond->visible = true;
  };

  h_.node("btn_dailyGift")->on_pressed = [this] { _on_btn_dailyGift_pressed(); };
  btn_DG->on_pressed = [this] { _on_btn_DG_pressed(); };
  p.require("Button_DG_claim")->on_pressed = [this] { _on_Button_DG_claim_pressed(); };
  btn_DG_back->on_pressed = [this] { _on_btn_DG_back_pressed(); };
}

// Compares calendar dates, not elapsed hours: after a claim at 23:50 the next gift is ten minutes
// away.
bool DailyGift::available() const {
  const platform::Date today = h_.sv.calendar.today();
  return today.day != h_.g.day || today.month != h_.g.month;
}

void DailyGift::set_mark() {
  Spr_redMark->visible = available();
}

void DailyGift::set_spin(int flag) {
  DG_start_counter_1 = flag;
  DG_start_counter_10 = flag;
  DG_start_counter_100 = flag;
  // The per-frame spin runs only while a digit may move, so a closed panel costs nothing.
  if (flag == 1 && !h_.clock().pending(spin_frame_)) {
    spin_frame_ = h_.clock().every_frame(Node_dailyGift, [this](double) { spin(); });
  } else if (flag == 0) {
    // Only the frame callback is cancelled. A digit's timer still runs out and sets its wait flag,
    // so the digit is ready for the next spin.
    h_.clock().cancel(spin_frame_);
    spin_frame_ = 0;
  }
}

// Moves the digit one step, then clears ready until the timer sets it again, so the timer and not
// the frame rate sets the pace. Past `last` it wraps to `first`: units go from 9 to 0.
void DailyGift::advance(Digit& d) {
  if (d.spin != 1 || d.ready != 1) return;
  d.value = d.value >= d.last ? d.first : d.value + 1;
  d.ready = 0;
  d.label->text = std::to_string(d.value);
  d.timer.start();
}

// The digits are put together anew each frame from the members, which hold the state between
// frames. The hundreds cycle through 1 and 2 only, so with each digit in its range the gift is 100
// to 299.
void DailyGift::spin() {
  Digit units{a1, DG_start_counter_1, DG_WaitTimer_1, Timer_DG_1, Label_1, 0, 9};
  Digit tens{a10, DG_start_counter_10, DG_WaitTimer_10, Timer_DG_10, Label_10, 0, 9};
  Digit hundreds{a100, DG_start_counter_100, DG_WaitTimer_100, Timer_DG_100, Label_100, 1, 2};
  advance(units);
  advance(tens);
  advance(hundreds);
}

void DailyGift::_on_btn_dailyGift_pressed() {
  h_.play("click");
  Node_dailyGift->visible = true;
  btn_DG_back->visible = true;
  Anim_DB_rays->play();
  if (available()) {
    h_.play("DB_tension");
    lbl_daily_00->visible = true;
    lbl_daily_1->visible = false;
    lbl_daily_2->visible = false;
    Node_btn_claim->visible = false;
    // The digits may still read "-" from an earlier opening on this screen;
    // the stop reads the values they show.
    Label_1->text = std::to_string(a1);
    Label_10->text = std::to_string(a10);
    Label_100->text = std::to_string(a100);
    set_spin(1);
  } else {
    btn_DG->enabled = false;
    lbl_daily_00->visible = false;
    lbl_daily_2->visible = false;
    Node_btn_claim->visible = false;
    Label_1->text = "-";
    Label_10->text = "-";
    Label_100->text = "-";
    lbl_daily_1->text = "Come back\ntomorrow";
    lbl_daily_1->visible = true;
    // A moment in game time, needed by count_down below: opened at 50 with 3600 seconds to
    // midnight, it is 3650.
    next_gift_at_ = h_.clock().now() + platform::seconds_to_midnight(h_.sv.day_clock.now());
    lbl_daily_next->visible = true;
    count_down();
    Sprite_diamond->visible = false;
    set_spin(0);
  }
  daily_gift_layout::show_stop(*btn_DG);
}

void DailyGift::_on_btn_DG_pressed() {
  btn_DG->enabled = false;
  daily_gift_layout::show_stop(*btn_DG);
  btn_DG_back->visible = false;
  // The spin stops before the digits are read, so the amount is the one on show: 2, 4 and 7 make
  // 247.
  set_spin(0);
  DG_bonus = a100 * 100 + a10 * 10 + a1;
  lbl_daily_00->visible = false;
  lbl_daily_2->text = std::to_string(DG_bonus);
  Anim_DG_1->play();
  cross_frame_ = h_.clock().every_frame(
      Node_dailyGift, [this](double) { cross_labels(); }, [] { return false; });
  if (h_.g.sound == 1 && h_.sv.sound.is_playing("DB_tension")) h_.sv.sound.stop("DB_tension");
}

// CLAIM fades in over STOP as the reveal keys it; drawn as keyed, the two
// words would read as one for a while, so STOP is gone by the fade's middle
// and CLAIM shows only from there.
void DailyGift::cross_labels() {
  const float a = Node_btn_claim->visible ? Node_btn_claim->tint.alpha() : 0.0f;
  btn_DG->look_alpha = std::clamp(1 - 2 * a, 0.0f, 1.0f);
  // Dividing by a makes the keyed alpha times look_alpha come to 2a - 1: at a = 0.75 that is 0.75
  // * 0.667 = 0.5. At a = 0 the division is skipped.
  Node_btn_claim->look_alpha = a > 0 ? std::clamp(2 * a - 1, 0.0f, 1.0f) / a : 0.0f;
}

// Shows the whole seconds left and wakes when the next one has gone: the
// clock's time is read once, at the opening, and counted on in game time.
void DailyGift::count_down() {
  const double left = std::max(0.0, next_gift_at_ - h_.clock().now());
  // With 12.3 s left it shows 13 and wakes after 12.3 - 12 = 0.3 s. The 1e-6 keeps a rounding
  // error from turning 12 into 13, which would wake it again almost at once.
  const int shown = static_cast<int>(std::ceil(left - 1e-6));
  lbl_daily_next->text = daily_gift_layout::next_gift_text(shown);
  if (shown > 0)
    count_down_ = h_.clock().after(left - (shown - 1), lbl_daily_next, [this] { count_down(); });
}

// Leaves the panel as the next opening expects it, with STOP enabled and opaque and CLAIM hidden
// and transparent. The frame callback must be cancelled too, or cross_labels would change both
// alphas again on a later frame.
void DailyGift::close() {
  h_.clock().cancel(cross_frame_);
  h_.clock().cancel(count_down_);
  lbl_daily_next->visible = false;
  btn_DG->look_alpha = 1;
  Node_btn_claim->look_alpha = 1;
  Node_dailyGift->visible = false;
  btn_DG->enabled = true;
  daily_gift_layout::show_stop(*btn_DG);
  lbl_daily_00->visible = false;
  lbl_daily_1->visible = false;
  lbl_daily_2->visible = false;
  Node_btn_claim->visible = false;
  Node_btn_claim->tint = Node_btn_claim->tint.with_alpha(0);
  set_spin(0);
  Anim_DB_rays->stop();
}

void DailyGift::_on_Button_DG_claim_pressed() {
  h_.play("click");
  close();
  // The date is read at the claim: a panel opened before midnight and claimed after it uses up the
  // new day's gift.
  const platform::Date today = h_.sv.calendar.today();
  h_.g.day = today.day;
  h_.g.month = today.month;
  Spr_redMark->visible = false;
  const scene::Rect gem = Sprite_diamond->world_rect();
  h_.wallet->increment_myDiamonds(h_.game.claim_gift(DG_bonus),
                                  {gem.x + gem.w / 2, gem.y + gem.h / 2});
  // The day of the gift is the save's alone: a relaunch must not offer it again.
  h_.game_data.save_game(h_.g);
}

// The stored date is left alone, so a gift not yet claimed stays on offer.
void DailyGift::_on_btn_DG_back_pressed() {
  if (h_.g.sound == 1) {
    h_.sv.sound.play("click");
    if (h_.sv.sound.is_playing("DB_tension")) h_.sv.sound.stop("DB_tension");
  }
  close();
}

// Read together, a wait flag of 0 and a running timer mean a digit between two steps.
nlohmann::json DailyGift::fields() const {
  return {{"a1", a1},
          {"a10", a10},
          {"a100", a100},
          {"DG_start_counter_1", DG_start_counter_1},
          {"DG_start_counter_10", DG_start_counter_10},
          {"DG_start_counter_100", DG_start_counter_100},
          {"DG_WaitTimer_1", DG_WaitTimer_1},
          {"DG_WaitTimer_10", DG_WaitTimer_10},
          {"DG_WaitTimer_100", DG_WaitTimer_100},
          {"DG_bonus", DG_bonus},
          {"Timer_DG_1", Timer_DG_1.running()},
          {"Timer_DG_10", Timer_DG_10.running()},
          {"Timer_DG_100", Timer_DG_100.running()}};
}

}  // namespace rewards
