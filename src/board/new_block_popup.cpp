/*
 * Runs the popup for a new highest block: it shows a row of four blocks, moves the row up a place
 * and pays a reward. open fills the labels and row and starts Timer1, whose timeout calls climb.
 * The "no" button takes the reward at once; the "yes" button shows a rewarded video, or polls for
 * one while a loading sign turns. The two flags stop_trying_to_load and ten_second_completed steer
 * that polling, and the amounts come from the game's rules.
 */
#include "board/new_block_popup.h"

#include "board/new_block_popup_layout.h"
#include "board/progression.h"
#include "scene/tween.h"

namespace board {

namespace {

namespace layout = new_block_popup_layout;

// Shared by the moves, the scaling and the lock's fade, so they end together.
constexpr double kClimbTime = 0.3;
// Each waiting attempt lasts the video timer's wait, set to 1 s, so the polling gives up after
// about ten seconds.
constexpr int kAttempts = 10;
// The attempt after which a popup still without a video pays the triple reward.
constexpr int kLastHopefulAttempt = 7;

}  // namespace

ScnNewBlock::ScnNewBlock(screen::Home& home, Progression& progression)
    : scene::Node("ScnNewBlock"), h_(home), progression_(progression) {
  // The layout comes first, since the lookups below need its nodes.
  layout::build(*this);
  Lbl_1 = require("Lbl_1");
  Lbl_2 = require("Lbl_2");
  Lbl_4 = require("Lbl_4");
  Label_Goal = require("Label_Goal");
  Sprite_Max1 = bind_block_sprite(require("Sprite_Max1"));
  Sprite_Max2 = bind_block_sprite(require("Sprite_Max2"));
  Sprite_Max3 = bind_block_sprite(require("Sprite_Max3"));
  Sprite_Max4 = bind_block_sprite(require("Sprite_Max4"));
  Sprite_Max3_goal = Sprite_Max3.sprite->require("Label2");
  Sprite_Max3_lock = Sprite_Max3.sprite->require("Sprite_lock");
  Node_Loading = require("Node_Loading");
  for (std::size_t i = 0; i < shown_.size(); ++i)
    shown_[i] = require("Shown_Max" + std::to_string(i + 1));
  // The goal caption and lock belong to the third card, the one that shows Sprite_Max3.
  shown_goal_ = shown_[2]->require("Shown_locked");
  shown_lock_ = shown_[2]->require("Shown_lock");
  scene::Clock& clock = h_.clock();
  // Follows the row; the row's own tweens are what moves.
  clock.every_frame(
      this, [this](double) { show_row(); }, [] { return false; });
  Anim_rotateRay = std::make_unique<scene::Anim>(clock, this, "Anim_rotateRay", 8.0, true);
  Anim_arrow = std::make_unique<scene::Anim>(clock, this, "Anim_arrow", 0.8, true);
  Anim_Goal = std::make_unique<scene::Anim>(clock, this, "Anim_Goal", 1.0, true);
  Anim_loading = std::make_unique<scene::Anim>(clock, this, "Anim_loading", 1.0, true);
  layout::build_anims(*this, *Anim_rotateRay, *Anim_arrow, *Anim_Goal, *Anim_loading);
  Timer1 = std::make_unique<scene::Timer>(clock, this, "Timer1", 0.5, [this] { climb(); });
  timer_videoloading = std::make_unique<scene::Timer>(clock, this, "timer_videoloading", 1.0,
                                                      [this] { _on_timer_videoloading_timeout(); });
  require("Button_no")->on_pressed = [this] { _on_Button_no_pressed(); };
  require("Button_yes")->on_pressed = [this] { _on_Button_yes_pressed(); };
  // A game whose rules show no videos (a daily run) offers none.
  require("Button_yes")->visible = !h_.game.daily();
}

std::int64_t ScnNewBlock::reward_once() const {
  return h_.game.popup_reward();
}

void ScnNewBlock::set_block(const BlockSprite& b, int id) {
  // Past the last block there is nothing to aim for: the place stays empty.
  b.sprite->visible = data::Catalogue::is_block(id);
  // Runs for a hidden sprite too, so show_block must cope with an id past the last block.
  show_block(b, id);
}

void ScnNewBlock::open(bool new_tier) {
  data::Globals& g = h_.g;
  // Both flags return to 0, or an earlier opening's video or timeout would decide this one's
  // polling.
  stop_trying_to_load = 0;
  ten_second_completed = 0;
  // Asked for already here, so that a video has time to load before "yes" is pressed.
  if (!h_.sv.ads.is_rewarded_loaded()) h_.sv.ads.load_rewarded();
  h_.play("newMaxOcta");
  Label_Goal->visible = false;
  Anim_rotateRay->play();
  Lbl_1->text = h_.random_word();
  Lbl_4->text = "+" + std::to_string(reward_once());
  // A new tier replaces the random word. With level B and a multiplier of 2 the texts read "Stage
  // -B- Unlocked", "x2" and "Next goal: 512B".
  if (new_tier) {
    Anim_arrow->play();
    const std::string& letter = g.myLevel;
    Lbl_1->text = "Stage -" + letter + "- Unlocked";
    Lbl_2->text = "Score Multiplier is now:   x" + std::to_string(g.myScoreMultiplier);
    Lbl_4->text = "+" + std::to_string(reward_once());
    Label_Goal->text = "Next goal: 512" + letter;
    Label_Goal->visible = true;
    Anim_Goal->play();
  }
  set_block(Sprite_Max4, g.maxOctaPlusOne);
  set_block(Sprite_Max3, g.maxOcta);
  h_.logged.keep();
  set_block(Sprite_Max2, g.maxOctaMinusOne);
  set_block(Sprite_Max1, g.maxOctaMinusTwo);
  // Copies the row into the cards now rather than waiting for the next frame's update.
  show_row();
  Timer1->start();
}

void ScnNewBlock::show_row() {
  const BlockSprite* row[] = {&Sprite_Max1, &Sprite_Max2, &Sprite_Max3, &Sprite_Max4};
  for (std::size_t i = 0; i < shown_.size(); ++i) layout::show_in_card(*row[i]->sprite, *shown_[i]);
}

// The sprites' own lock and caption vanish at once, while the copies in the third card fade out.
void ScnNewBlock::climb() {
  Sprite_Max3_goal->visible = false;
  Sprite_Max3_lock->visible = false;
  // The lock and its caption fade as the new block sets off.
  for (scene::Node* n : {shown_goal_, shown_lock_}) {
    scene::tween_alpha(h_.clock(), n, 1, 0, kClimbTime, [n] { n->visible = false; });
  }
  scene::Node* row[] = {Sprite_Max1.sprite, Sprite_Max2.sprite, Sprite_Max3.sprite,
                        Sprite_Max4.sprite};
  for (std::size_t i = 0; i < 4; ++i) {
    // The table pairs by index with the row, so both must keep the order Max1 to Max4.
    const layout::RowPlace& place = layout::kClimb[i];
    scene::tween_pos(h_.clock(), row[i], place.from, place.to, kClimbTime);
    if (place.scale_from != place.scale_to)
      scene::tween_scale(h_.clock(), row[i], place.scale_from, place.scale_to, kClimbTime);
  }
}

// The amount is stored before the wallet is called, so it is in place when the wallet's code runs.
void ScnNewBlock::pay(std::int64_t paid) {
  h_.g.reward = paid;
  visible = false;
  h_.wallet->returnFromReward();
}

void ScnNewBlock::_on_Button_no_pressed() {
  h_.play("click");
  pay(h_.game.take_popup());
}

// The game is told of the request before any video starts. A video already loaded is shown
// directly; without one, the loading sign stays up while the attempts run.
void ScnNewBlock::_on_Button_yes_pressed() {
  h_.play("click");
  h_.game.ask_popup_video();
  h_.sv.ads.hide_banner();
  Node_Loading->visible = true;
  Anim_loading->play();
  if (h_.sv.ads.is_rewarded_loaded()) {
    show_own_video();
    return;
  }
  attempt(1);
}

// Reached from the button or from the polling timer. Setting the flag lets the remaining attempts
// run out without waiting.
void ScnNewBlock::show_own_video() {
  Node_Loading->visible = false;
  Anim_loading->stop();
  stop_trying_to_load = 1;
  screen::Home::call(h_.hooks.show_video, screen::VideoFor::NewBlock);
}

// Attempts that find a video already shown pass without waiting.
void ScnNewBlock::attempt(int n) {
  // The count ends here in both cases, after real waits or after attempts skipped because a video
  // was shown.
  if (n > kAttempts) {
    after_attempts();
    return;
  }
  if (stop_trying_to_load == 1) {
    attempt(n + 1);
    return;
  }
  timer_videoloading->start();
  h_.clock().after(timer_videoloading->wait_time, this, [this, n] {
    // The decision falls at the end of attempt 7, roughly seven seconds in: with no video shown by
    // then the flag is set, and after attempt 10 the reward is paid.
    if (n == kLastHopefulAttempt && stop_trying_to_load == 0) ten_second_completed = 1;
    attempt(n + 1);
  });
}

// Without the flag a video was shown in time, and its own ending settles the reward, so nothing is
// paid here.
void ScnNewBlock::after_attempts() {
  if (ten_second_completed != 1) return;
  Anim_loading->stop();
  pay(h_.game.video_ended(rules::VideoFor::Popup, rules::VideoOutcome::Failed));
}

// Started anew by each waiting attempt, so the ads are asked about once per attempt.
void ScnNewBlock::_on_timer_videoloading_timeout() {
  if (h_.sv.ads.is_rewarded_loaded()) show_own_video();
}

void ScnNewBlock::_on_rewarded() {
  pay(h_.game.video_ended(rules::VideoFor::Popup, rules::VideoOutcome::Rewarded));
}

// Reports the closing to the game but ignores the amount returned: the wallet is not called, and
// the popup hides and has its instances destroyed.
void ScnNewBlock::_on_closed() {
  h_.play("click");
  h_.game.video_ended(rules::VideoFor::Popup, rules::VideoOutcome::Closed);
  visible = false;
  progression_.destroy_Node_Scn_Instances();
}

// A snapshot of the polling flags and of which timers run, keyed by member name.
nlohmann::json ScnNewBlock::fields() const {
  return {{"stop_trying_to_load", stop_trying_to_load},
          {"ten_second_completed", ten_second_completed},
          {"Timer1", Timer1->running()},
          {"timer_videoloading", timer_videoloading->running()}};
}

}  // namespace board
