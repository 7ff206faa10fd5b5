/*
 * Plays the platform's services from a script, writing the calls it gets to the recorder. A
 * request to the ads or game services only marks something as pending; a separate call, such as
 * complete_load() or sign_in_result(), later delivers the outcome. Those calls return false when
 * nothing is pending for them, unless unruly_ lets an outcome through unasked.
 */
#include "platform/scripted.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>

#include "platform/day_before.h"
#include "platform/settings.h"

namespace platform {

void ScriptedSound::play(const std::string& cue) {
  rec_.sound(cue);
  // The cue counts as playing until stop() takes it out; however often it was played, one stop()
  // is enough.
  playing_.insert(cue);
}

bool ScriptedSound::is_playing(const std::string& cue) const {
  return playing_.count(cue) != 0;
}

void ScriptedSound::stop(const std::string& cue) {
  playing_.erase(cue);
}

void ScriptedLog::line(const std::string& text) {
  rec_.log(text);
  if (echo_) std::cerr << text << '\n';
}

int ScriptedRandom::pick(int n) {
  // Returns before the queue is touched, so a pick with a single choice uses up no scripted value.
  if (n <= 1) return 0;
  if (!queued_.empty()) {
    int v = queued_.front();
    queued_.pop_front();
    // In C++ the remainder keeps the sign of v, hence the second step: with n = 5, -1 gives -1,
    // then 4, and 7 gives 2.
    return ((v % n) + n) % n;
  }
  return static_cast<int>(gen_() % static_cast<std::uint64_t>(n));
}

void ScriptedAds::configure(bool is_real, const std::string& banner_id,
                            const std::string& rewarded_id) {
  rec_.call("ads.configure " + std::string(is_real ? "real" : "test") + " " + banner_id + " " +
            rewarded_id);
}

void ScriptedAds::show_banner() {
  banner_ = true;
  rec_.call("ads.show_banner");
}

void ScriptedAds::hide_banner() {
  banner_ = false;
  rec_.call("ads.hide_banner");
}

void ScriptedAds::load_rewarded() {
  rec_.call("ads.load_rewarded");
  // With an ad already loaded the call is recorded but starts no load.
  if (!loaded_) loading_ = true;
}

void ScriptedAds::show_rewarded() {
  rec_.call("ads.show_rewarded");
  if (!loaded_) return;
  // Showing uses up the ad, so the next one needs a new load that completes.
  loaded_ = false;
  showing_ = true;
}

bool ScriptedAds::complete_load() {
  if (!loading_ && !unruly_) return false;
  loading_ = false;
  loaded_ = true;
  return true;
}

bool ScriptedAds::fail_load() {
  // Only the pending load ends; the listener isn't told, and an ad already loaded stays.
  if (!loading_ && !unruly_) return false;
  loading_ = false;
  return true;
}

bool ScriptedAds::report_reward() {
  // The ad stays open after a reward, so report_close() has to follow; once closed, a further
  // reward is refused.
  if (!showing_ && !unruly_) return false;
  if (listener_ != nullptr) listener_->on_rewarded("diamonds", 1);
  return true;
}

bool ScriptedAds::report_close() {
  if (!showing_ && !unruly_) return false;
  showing_ = false;
  if (listener_ != nullptr) listener_->on_closed();
  return true;
}

std::string ScriptedGameServices::calendar_date() const {
  if (calendar_ == nullptr) return {};
  const Date d = calendar_->today();
  std::array<char, 16> date{};
  std::snprintf(date.data(), date.size(), "%04d-%02d-%02d", d.year, d.month, d.day);
  return date.data();
}

void ScriptedGameServices::set_daily_played(long long next_in_seconds, int streak) {
  // Stamped with the current date, so that daily_seed() drops it once the calendar moves to
  // another day.
  daily_played_ = DailyPlayed{next_in_seconds, streak, calendar_date()};
}

std::optional<DailySeed> ScriptedGameServices::daily_seed() {
  if (daily_offline_ || calendar_ == nullptr) return std::nullopt;
  const std::string date = calendar_date();
  // FNV-1a of the date: fixed for a day, another the next.
  std::uint64_t seed = 14695981039346656037ULL;
  for (const char c : date) seed = (seed ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  DailySeed today{date, seed, "scripted", daily_streak_};
  // Without a play stamped today, the seed keeps the streak from daily_streak_.
  if (daily_played_ && daily_played_->date == date) {
    today.played = true;
    today.next_in_seconds = daily_played_->next_in_seconds;
    today.streak = daily_played_->streak;
  }
  return today;
}

void ScriptedGameServices::daily_boards(std::function<void(std::vector<DailyBoard>)> done) {
  const std::optional<DailySeed> today = daily_seed();
  // The callback runs even without a daily game, with an empty list, and the call is not recorded.
  if (!today) return done({});
  rec_.call("gs.daily_boards " + today->date);
  // Today's board jumps from rank 2 to 7 to show a player's row below the top ones; on the day
  // before, the player is among them.
  done({{today->date, {{1, "Ada", 4120, false}, {2, "Lin", 2890, false}, {7, "Player", 960, true}}},
        {day_before(today->date), {{1, "Lin", 5010, false}, {2, "Player", 3300, true}}}});
}

void ScriptedGameServices::submit_daily(const std::string& date, long long score,
                                        const std::string& log) {
  // The log is recorded by its size alone.
  rec_.call("gs.submit_daily " + date + " " + std::to_string(score) + " " +
            std::to_string(log.size()));
}

void ScriptedGameServices::initialise(bool a, bool b, bool c, const std::string& d) {
  auto flag = [](bool v) { return v ? "true" : "false"; };
  rec_.call(std::string("gs.initialise ") + flag(a) + " " + flag(b) + " " + flag(c) + " \"" + d +
            "\"");
}

void ScriptedGameServices::subscribe(GameServicesListener* listener) {
  rec_.call("gs.subscribe");
  // Subscribing twice is recorded twice but adds the listener once, so it hears each outcome once.
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void ScriptedGameServices::unsubscribe(GameServicesListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

bool ScriptedGameServices::is_signed_in() {
  // Asking is recorded too, so each check adds a line to the calls.
  rec_.call("gs.is_signed_in");
  return signed_in_;
}

void ScriptedGameServices::sign_in() {
  rec_.call("gs.sign_in");
  sign_in_pending_ = true;
}

void ScriptedGameServices::submit_score(const std::string& leaderboard, long long score) {
  rec_.call("gs.submit_score " + leaderboard + " " + std::to_string(score));
  submissions_.push_back(leaderboard);
}

void ScriptedGameServices::show_leaderboard(const std::string& leaderboard) {
  rec_.call("gs.show_leaderboard " + leaderboard);
}

bool ScriptedGameServices::sign_in_result(bool ok) {
  if (!sign_in_pending_ && !unruly_) return false;
  sign_in_pending_ = false;
  // Set before the listeners run, so one that asks is_signed_in() already gets true. A failure
  // doesn't sign out a player who was signed in.
  if (ok) signed_in_ = true;
  // The loop runs over a copy, since a listener may subscribe or unsubscribe while it is being
  // told.
  auto listeners = listeners_;
  for (auto* l : listeners) {
    if (ok)
      l->on_sign_in_succeeded(profile);
    else
      l->on_sign_in_failed(1);
  }
  return true;
}

bool ScriptedGameServices::submit_result(bool ok) {
  if (submissions_.empty() && !unruly_) return false;
  // The board reported when an unruly result comes with no submission waiting.
  std::string board = settings::kLeaderboardId;
  if (!submissions_.empty()) {
    // Results answer submissions in order: after A and then B, the first result is for A. It
    // leaves the queue before the listeners run, so a score they submit waits for a later result.
    board = submissions_.front();
    submissions_.pop_front();
  }
  auto listeners = listeners_;
  for (auto* l : listeners) {
    if (ok)
      l->on_score_submitted(board);
    else
      l->on_score_submit_failed(board);
  }
  return true;
}

void ScriptedSystem::share(const std::string& title, const std::string& subject,
                           const std::string& body) {
  rec_.call("system.share " + title + " | " + subject + " | " + body);
}

void ScriptedSystem::open_url(const std::string& url) {
  rec_.call("system.open_url " + url);
}

void ScriptedSystem::quit() {
  // Only notes the request; the process goes on.
  quit_ = true;
  rec_.call("system.quit");
}

}  // namespace platform
