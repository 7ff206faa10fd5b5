#include "shell/daily_entry.h"

#include <algorithm>
#include <string>

#include "shell/app.h"
#include "shell/daily_layout.h"
#include "shell/daily_result.h"
#include "shell/daily_run.h"

namespace shell {

namespace {

constexpr const char* kNeedsConnection = "The daily needs a connection";

// "5 h 12 min", "12 min": whole minutes, rounded up so none reads "0 min".
std::string wait_text(long long seconds) {
  const long long minutes = std::max((seconds + 59) / 60, 1LL);
  const std::string rest = std::to_string(minutes % 60) + " min";
  return minutes < 60 ? rest : std::to_string(minutes / 60) + " h " + rest;
}

// How today's run stands, and the days in a row so far.
std::string entry_status(const platform::DailySeed& today) {
  // The seed's streak counts today's run; before it is played, the days so far are one fewer.
  const int days = today.played ? today.streak : today.streak - 1;
  const std::string streak =
      days > 0 ? "\nStreak: " + std::to_string(days) + (days == 1 ? " day" : " days") : "";
  if (today.played) return "Done \u00b7 next in " + wait_text(today.next_in_seconds) + streak;
  return "Same blocks for all today" + streak;
}

}  // namespace

DailyEntry::DailyEntry(screen::Home& home, App& app, DailyRun* run)
    : h_(home), app_(app), run_(run), board_(app) {
  scene::Node* start = h_.node("Node_Start");
  daily_layout::add_entry(*start);
  btn_daily = start->require("btn_daily");
  lbl_dailyStatus = start->require("lbl_dailyStatus");
  btn_dailyBoard = start->require("btn_dailyBoard");
  lbl_dailyTag = daily_layout::add_tag(*h_.root);
  scene::Node* final_panel = h_.node("Node_GameOver2");
  daily_layout::add_result(*final_panel);
  btn_dailyBack = final_panel->require("btn_dailyBack");
  btn_dailyShare = final_panel->require("btn_dailyShare");
  btn_dailyResultBoard = final_panel->require("btn_dailyResultBoard");
  for (scene::Node* button : {btn_dailyBoard, btn_dailyResultBoard}) {
    button->on_pressed = [this] {
      h_.play("click");
      board_.open(h_.sv.game_services);
    };
  }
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
    lbl_dailyStatus->text = today ? entry_status(*today) : kNeedsConnection;
    btn_dailyBoard->visible = today.has_value();
    return;
  }
  btn_daily->find("btn_daily_caption")->text = "BACK TO THE GAME";
  lbl_dailyStatus->text =
      run_->seed().played ? "Practice: today's run is ranked" : "No videos, gifts or continues";
  lbl_dailyTag->text = run_->tag();
  lbl_dailyTag->visible = true;
  btn_dailyBack->visible = true;
  btn_dailyBoard->visible = true;
  btn_dailyResultBoard->visible = true;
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
