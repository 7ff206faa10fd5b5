#include "shell/daily_entry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "shell/app.h"
#include "shell/daily_layout.h"
#include "shell/daily_result.h"
#include "shell/daily_run.h"

namespace shell {

namespace {

constexpr const char* kNeedsConnection = "The daily needs a connection";
constexpr const char* kOnItsWay = "The new daily is on its way";
// How often the entry looks at the daily while it shows.
constexpr double kLookEvery = 1.0;
constexpr float kDailyCaptionSize = 24;
constexpr float kBackCaptionSize = 18;

// Whole minutes, rounded up so none reads "0 min".
long long minutes_of(double seconds) {
  return std::max(static_cast<long long>(std::ceil(seconds / 60)), 1LL);
}

// "5 h 12 min", "12 min".
std::string wait_text(double seconds) {
  const long long minutes = minutes_of(seconds);
  const std::string rest = std::to_string(minutes % 60) + " min";
  return minutes < 60 ? rest : std::to_string(minutes / 60) + " h " + rest;
}

// How today's run stands, and the days in a row so far.
std::string entry_status(const platform::DailySeed& today, double seconds_to_next) {
  // The seed's streak counts today's run; before it is played, the days so far are one fewer.
  const int days = today.played ? today.streak : today.streak - 1;
  const std::string streak =
      days > 0 ? "\nStreak: " + std::to_string(days) + (days == 1 ? " day" : " days") : "";
  if (today.played) return "Done \u00b7 next in " + wait_text(seconds_to_next) + streak;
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
  btn_dailySettings = h_.node("btn_dailySettings");
  btn_dailySettings->find("btn_dailySettings_caption")->text =
      run_ == nullptr ? "Today's daily" : "Leave the daily";
  btn_dailySettings->on_pressed = [this] { _on_btn_dailySettings_pressed(); };
  btn_dailyBack->on_pressed = [this] {
    h_.play("click");
    // This screen is discarded here: nothing may follow.
    app_.leave_daily();
  };
}

void DailyEntry::show() {
  if (run_ == nullptr) {
    scene::Node* caption = btn_daily->find("btn_daily_caption");
    caption->text = "DAILY";
    caption->font_size = kDailyCaptionSize;
    app_.daily_today().update(true);
    tell();
    look_again();
    return;
  }
  scene::Node* caption = btn_daily->find("btn_daily_caption");
  caption->text = "BACK TO THE GAME";
  // The longer words, smaller, keep clear of the pill's round ends.
  caption->font_size = kBackCaptionSize;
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

void DailyEntry::tell() {
  const DailyToday& today = app_.daily_today();
  const std::optional<platform::DailySeed> seed = today.seed();
  if (today.day_over()) {
    lbl_dailyStatus->text = kOnItsWay;
  } else {
    lbl_dailyStatus->text = seed ? entry_status(*seed, today.seconds_to_next()) : kNeedsConnection;
  }
  btn_dailyBoard->visible = seed.has_value() || today.day_over();
}

// While the entry shows, its countdown runs and a new day or answer is taken up.
void DailyEntry::look_again() {
  h_.clock().after(kLookEvery, lbl_dailyStatus, [this] {
    if (!btn_daily->shown()) return;
    app_.daily_today().update(true);
    tell();
    look_again();
  });
}

void DailyEntry::_on_btn_daily_pressed() {
  h_.play("click");
  if (run_ != nullptr) {
    // This screen is discarded here: nothing may follow.
    app_.leave_daily();
    return;
  }
  if (!app_.play_daily()) tell();
}

void DailyEntry::_on_btn_dailySettings_pressed() {
  h_.play("click");
  h_.node("Node_restartDialog")->visible = false;
  // Leaving the run, or starting one, discards this screen here: nothing may follow.
  if (run_ != nullptr) {
    app_.leave_daily();
    return;
  }
  if (app_.play_daily()) return;
  const DailyToday& today = app_.daily_today();
  btn_dailySettings->find("btn_dailySettings_caption")->text =
      today.day_over() ? kOnItsWay : kNeedsConnection;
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
