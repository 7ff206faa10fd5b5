/*
 * Runs the game screen's rewarded videos from request to pay-out. show_video notes the purpose and
 * takes the video hold; the ad service later reports through on_rewarded and on_closed, which read
 * that purpose back. Step flags shared through the home screen tell whether a play-ad, break or
 * continue flow still waits, and a reward that comes too late for it is not paid. A reward has to
 * arrive before the close, which clears the record of the video; after that it is only logged.
 */
#include "rewards/ad_flows.h"

#include "board/board.h"
#include "board/game_over.h"
#include "board/progression.h"
#include "rewards/ad_flows_layout.h"
#include "rewards/wallet.h"

namespace rewards {

namespace {

constexpr double kBreakPanelAfter = 1.0;
constexpr double kBreakVideoAfter = 2.0;

}  // namespace

AdFlows::AdFlows(screen::Home& home, board::Progression& progression, board::GameOver& game_over)
    : h_(home), progression_(progression), game_over_(game_over) {
  Node_btnPlayAd = ad_flows_layout::build_play_ad_panel(*h_.root);
  Node_adBreak = ad_flows_layout::build_break_panel(*h_.root);
  scene::Clock& clock = h_.clock();
  Anim_loading = std::make_unique<scene::Anim>(clock, Node_adBreak, "Anim_loading", 1.0, true);
  play_ad_label_ = Node_btnPlayAd->require("Label");
  lbl_reward_ad = h_.node("lbl_reward_ad");
  scene::Node* play_ad = h_.node("btn_playAd");
  Anim_FreeIcon = std::make_unique<scene::Anim>(clock, play_ad, "Anim_FreeIcon", 1.4, true);
  Anim_ShowAds = std::make_unique<scene::Anim>(clock, play_ad, "Anim_ShowAds", 3.0, true);
  ad_flows_layout::build_loading_anim(*Node_adBreak, *Anim_loading);
  ad_flows_layout::build_attention(*play_ad, *Anim_FreeIcon, *Anim_ShowAds);
  play_ad->on_pressed = [this] { _on_btn_playAd_pressed(); };
  Node_btnPlayAd->require("btn_PlayAd_back")->on_pressed = [this] {
    _on_btn_PlayAd_back_pressed();
  };
  h_.hooks.show_video = [this](screen::VideoFor purpose) { show_video(purpose); };
  // Set last, since a report uses the nodes and animations made above.
  h_.sv.ads.set_listener(this);
}

AdFlows::~AdFlows() {
  h_.sv.ads.set_listener(nullptr);
}

void AdFlows::setup() {
  data::Globals& g = h_.g;
  screen::Flows& f = h_.f;
  f.reward = screen::RewardStep::None;
  f.notice = screen::NoticeStep::None;
  lbl_reward_ad->text = "+" + std::to_string(data::Globals::rewardForWatchingAd);
  h_.sv.ads.configure(g.isReal, g.bannerID, g.rewardedID);
  h_.sv.ads.show_banner();
  if (!h_.sv.ads.is_rewarded_loaded()) h_.sv.ads.load_rewarded();
}

void AdFlows::start_attention() {
  Anim_FreeIcon->play();
  Anim_ShowAds->play();
}

void AdFlows::show_video(screen::VideoFor purpose) {
  // Nothing changes when no video is loaded, and no report will follow. A caller that must recover
  // from that, as the break does, has to check first.
  if (!h_.sv.ads.is_rewarded_loaded()) return;
  if (purpose == screen::VideoFor::PlayAd) h_.game.play_ad();
  h_.holds.take(screen::LaneHold::Video);
  // The purpose and flags are set before show_rewarded, so a report arriving during that call
  // would already find them.
  video_for_ = purpose;
  video_on_screen_ = true;
  rewarded_ = false;
  h_.sv.ads.show_rewarded();
}

void AdFlows::_on_btn_playAd_pressed() {
  h_.play("click");
  // Opened before the video is asked for, because on_rewarded pays a play-ad video only in this
  // step.
  h_.f.play_ad = screen::PlayAdStep::Open;
  h_.sv.ads.hide_banner();
  Node_btnPlayAd->visible = true;
  if (h_.sv.ads.is_rewarded_loaded())
    show_video(screen::VideoFor::PlayAd);
  else
    play_ad_label_->text = "No ads available\nTry again later";
}

void AdFlows::_on_btn_PlayAd_back_pressed() {
  h_.sv.ads.show_banner();
  Node_btnPlayAd->visible = false;
  // Left at 1, the flag would pay the play-ad reward on the next video of any flow.
  h_.f.play_ad = screen::PlayAdStep::Closed;
  h_.game.video_ended(rules::VideoFor::PlayAd, rules::VideoOutcome::Closed);
}

void AdFlows::advert_break_check(std::function<void()> then) {
  screen::Flows& f = h_.f;
  if (h_.game.may_advert_break() || !h_.sv.ads.is_rewarded_loaded()) {
    then();
    return;
  }
  screen::Home::call(h_.hooks.submit_score);
  h_.game.advert_break();
  f.ad_break = screen::BreakStep::Running;
  // Held until clear_break, which a reward, a close or a missing video leads to.
  h_.holds.take(screen::LaneHold::AdBreak);
  // Another flow's video may end the break during its waits; a break
  // already ended must not put its panel back up for good.
  h_.clock().after(kBreakPanelAfter, Node_adBreak, [this, then] {
    if (h_.f.ad_break == screen::BreakStep::Running) {
      h_.sv.ads.hide_banner();
      Node_adBreak->visible = true;
      Anim_loading->play();
    }
    // `then` follows 1 + 2 = 3 seconds after the break's start, right after the video is asked for
    // and not after it closes. It runs even if the break has ended meanwhile, so the caller's next
    // step is not lost.
    h_.clock().after(kBreakVideoAfter, Node_adBreak, [this, then] {
      if (h_.f.ad_break == screen::BreakStep::Running) {
        // Asked again because another flow may have used up the loaded video during the waits.
        if (h_.sv.ads.is_rewarded_loaded())
          show_video(screen::VideoFor::AdBreak);
        else
          end_break();
      }
      then();
    });
  });
}

// Ends a break that has no video to show: no report will come to do it, so the banner hidden with
// the panel's appearance is brought back here.
void AdFlows::end_break() {
  h_.game.video_ended(rules::VideoFor::AdBreak, rules::VideoOutcome::Failed);
  clear_break();
  h_.sv.ads.show_banner();
}

void AdFlows::clear_break() {
  h_.f.ad_break = screen::BreakStep::None;
  Node_adBreak->visible = false;
  Anim_loading->stop();
  h_.holds.release(screen::LaneHold::AdBreak);
}

void AdFlows::on_rewarded(const std::string&, int) {
  // rewarded_ stops a second reward for the same video; on_closed clears it for the next one.
  if (!video_on_screen_ || rewarded_) {
    h_.sv.log.line("Ads: a reward with no video waiting for it, ignored");
    return;
  }
  rewarded_ = true;
  // The hold ends with the reward; on_closed releases it as well, for a video closed without one.
  h_.holds.release(screen::LaneHold::Video);
  screen::Flows& f = h_.f;
  f.reward = screen::RewardStep::Returned;
  // Only the flow the video was shown for is paid, and only while it still waits.
  switch (video_for_) {
    // No step is checked here: progression_ gets the report as it comes.
    case screen::VideoFor::NewBlock:
      progression_._on_rewarded();
      break;
    case screen::VideoFor::PlayAd:
      if (f.play_ad != screen::PlayAdStep::Open) break;
      // The step is closed before paying, so the later on_closed leaves the panel alone.
      f.play_ad = screen::PlayAdStep::Closed;
      h_.sv.ads.show_banner();
      Node_btnPlayAd->visible = false;
      h_.g.reward = h_.game.video_ended(rules::VideoFor::PlayAd, rules::VideoOutcome::Rewarded);
      if (*h_.g.reward > 0) h_.wallet->returnFromReward();
      break;
    case screen::VideoFor::AdBreak:
      if (f.ad_break != screen::BreakStep::Running) break;
      clear_break();
      h_.sv.ads.show_banner();
      h_.g.reward = h_.game.video_ended(rules::VideoFor::AdBreak, rules::VideoOutcome::Rewarded);
      if (*h_.g.reward > 0) h_.wallet->returnFromReward();
      break;
    case screen::VideoFor::Continue:
      if (f.offer == screen::OfferStep::Video) game_over_.carry_out_continue();
      break;
  }
}

void AdFlows::on_closed() {
  if (!video_on_screen_) {
    h_.sv.log.line("Ads: a close with no video on screen, ignored");
    return;
  }
  video_on_screen_ = false;
  rewarded_ = false;
  h_.holds.release(screen::LaneHold::Video);
  screen::Flows& f = h_.f;
  // The next video is requested as soon as this one closes, to have it ready for the next flow.
  h_.sv.ads.load_rewarded();
  h_.sv.ads.show_banner();
  switch (video_for_) {
    case screen::VideoFor::NewBlock:
      progression_._on_closed();
      break;
    case screen::VideoFor::PlayAd:
      h_.game.video_ended(rules::VideoFor::PlayAd, rules::VideoOutcome::Closed);
      if (f.play_ad != screen::PlayAdStep::Open) break;
      f.play_ad = screen::PlayAdStep::Closed;
      Node_btnPlayAd->visible = false;
      break;
    case screen::VideoFor::AdBreak:
      h_.game.video_ended(rules::VideoFor::AdBreak, rules::VideoOutcome::Closed);
      if (f.ad_break == screen::BreakStep::Running) clear_break();
      break;
    case screen::VideoFor::Continue:
      if (f.offer != screen::OfferStep::Video) break;
      game_over_.resume_countdown();
      break;
  }
}

nlohmann::json AdFlows::fields() const {
  // Indexed by the enum's integer value, so the names must keep its order.
  static constexpr const char* kFor[] = {"PlayAd", "AdBreak", "Continue", "NewBlock"};
  return {{"video_on_screen", video_on_screen_},
          {"video_for", video_on_screen_ ? nlohmann::json(kFor[static_cast<int>(video_for_)])
                                         : nlohmann::json(nullptr)}};
}

}  // namespace rewards
