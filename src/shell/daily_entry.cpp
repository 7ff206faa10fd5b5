#include "shell/daily_entry.h"

#include "shell/app.h"
#include "shell/daily_layout.h"
#include "shell/daily_result.h"
#include "shell/daily_run.h"

namespace shell {

namespace {

constexpr const char* kNeedsConnection = "The daily needs a connection";

}  // namespace

DailyEntry::DailyEntry(screen::Home& home, App& app, DailyRun* run)
    : h_(home), app_(app), run_(run) {
  scene::Node* start = h_.node("Node_Start");
  daily_layout::add_entry(*start);
  btn_daily = start->require("btn_daily");
  lbl_dailyStatus = start->require("lbl_dailyStatus");
  lbl_dailyTag = daily_layout::add_tag(*h_.root);
  scene::Node* final_panel = h_.node("Node_GameOver2");
  daily_layout::add_result(*final_panel);
  btn_dailyBack = final_panel->require("btn_dailyBack");
  btn_dailyShare = final_panel->require("btn_dailyShare");
  btn_dailyShare->on_pressed = [this] { _on_btn_dailyShare_pressed(); };
  btn_daily->on_pressed = [this] { _on_btn_daily_pressed(); };
  btn_dailyBack->on_pressed = [this] {
    h_.play("click");
    // This screen is discarded here: nothing may follow.
    app_.leave_daily();
  };
}

void DailyEntry::show() {
  if (run_ == nullptr) {
    btn_daily->find("btn_daily_caption")->text = "DAILY";
    const std::optional<platform::DailySeed> today = h_.sv.game_services.daily_seed();
    lbl_dailyStatus->text = !today          ? kNeedsConnection
                            : today->played ? "Done today: play for practice"
                                            : "Same blocks for everyone today";
    return;
  }
  btn_daily->find("btn_daily_caption")->text = "BACK TO THE GAME";
  lbl_dailyStatus->text =
      run_->seed().played ? "Practice: today's run is ranked" : "No videos, gifts or continues";
  lbl_dailyTag->text = run_->tag();
  lbl_dailyTag->visible = true;
  btn_dailyBack->visible = true;
  btn_dailyShare->visible = h_.sv.system.has_share();
  // The rules refuse a daily run videos and gifts: their buttons go.
  if (h_.game.daily()) {
    h_.node("btn_playAd")->visible = false;
    h_.node("btn_dailyGift")->visible = false;
  }
}

void DailyEntry::_on_btn_daily_pressed() {
  h_.play("click");
  if (run_ != nullptr) {
    // This screen is discarded here: nothing may follow.
    app_.leave_daily();
    return;
  }
  if (!app_.play_daily()) lbl_dailyStatus->text = kNeedsConnection;
}

void DailyEntry::_on_btn_dailyShare_pressed() {
  h_.play("click");
  const platform::DailySeed& seed = run_->seed();
  h_.sv.system.share("Share the daily result", "Blockrise daily " + seed.date,
                     daily_result(seed.date, h_.g.score, h_.g.maxOcta, seed.streak));
}

nlohmann::json DailyEntry::fields() const {
  if (run_ == nullptr) return {{"daily", nullptr}};
  return {{"daily", run_->seed().date}};
}

}  // namespace shell
