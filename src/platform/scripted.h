#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads.h"
#include "platform/calendar.h"
#include "platform/day_clock.h"
#include "platform/game_services.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/recorder.h"
#include "platform/sound.h"
#include "platform/system.h"

// Scripted services for tests and the headless driver: they record what the
// game asks of them and report results only when told to.
namespace platform {

class ScriptedSound : public Sound {
 public:
  explicit ScriptedSound(Recorder& rec) : rec_(rec) {}
  void play(const std::string& cue) override;
  bool is_playing(const std::string& cue) const override;
  void stop(const std::string& cue) override;
  // Ends every cue, as if each had played to its end.
  void finish_all() { playing_.clear(); }
  void set_paused(bool paused) override { paused_ = paused; }
  bool paused() const { return paused_; }

 private:
  Recorder& rec_;
  std::set<std::string> playing_;
  bool paused_ = false;
};

// Log lines go to the recorder and, when `echo` is set, to stderr.
class ScriptedLog : public Log {
 public:
  ScriptedLog(Recorder& rec, bool echo) : rec_(rec), echo_(echo) {}
  void line(const std::string& text) override;

 private:
  Recorder& rec_;
  bool echo_;
};

// Draws take queued indices first, then a seeded generator.
class ScriptedRandom : public Random {
 public:
  explicit ScriptedRandom(std::uint64_t seed) : gen_(seed) {}
  int pick(int n) override;
  void queue(int index) { queued_.push_back(index); }
  void clear() { queued_.clear(); }

 private:
  std::deque<int> queued_;
  std::mt19937_64 gen_;
};

class ScriptedCalendar : public Calendar {
 public:
  explicit ScriptedCalendar(Date d) : date_(d) {}
  Date today() const override { return date_; }
  void set(Date d) { date_ = d; }

 private:
  Date date_;
};

// Holds one time of day until told another: the game counts on from it in
// its own (virtual) time.
class ScriptedDayClock : public DayClock {
 public:
  explicit ScriptedDayClock(ClockTime t = {}) : time_(t) {}
  ClockTime now() const override { return time_; }
  void set(ClockTime t) { time_ = t; }

 private:
  ClockTime time_;
};

// A requested load completes or fails on command; the video on screen
// reports its reward and its close on command.
class ScriptedAds : public Ads {
 public:
  explicit ScriptedAds(Recorder& rec) : rec_(rec) {}
  void set_listener(AdsListener* listener) override { listener_ = listener; }
  void configure(bool is_real, const std::string& banner_id,
                 const std::string& rewarded_id) override;
  void show_banner() override;
  void hide_banner() override;
  void load_rewarded() override;
  bool is_rewarded_loaded() const override { return loaded_; }
  void show_rewarded() override;

  // Driver commands; each answers false when there was nothing to act on.
  bool complete_load();
  bool fail_load();
  bool report_reward();
  bool report_close();
  // Reports then reach the game even with nothing to act on, as a flaky
  // network delivers them: twice, late, out of order.
  void set_unruly(bool v) { unruly_ = v; }

  bool banner_shown() const { return banner_; }
  bool load_pending() const { return loading_; }
  bool video_showing() const { return showing_; }

 private:
  Recorder& rec_;
  AdsListener* listener_ = nullptr;
  bool banner_ = false;
  bool loading_ = false;
  bool loaded_ = false;
  bool showing_ = false;
  bool unruly_ = false;
};

class ScriptedGameServices : public GameServices {
 public:
  explicit ScriptedGameServices(Recorder& rec) : rec_(rec) {}
  bool available() const override { return true; }
  void initialise(bool a, bool b, bool c, const std::string& d) override;
  void subscribe(GameServicesListener* listener) override;
  void unsubscribe(GameServicesListener* listener) override;
  bool is_signed_in() override;
  void sign_in() override;
  void submit_score(const std::string& leaderboard, long long score) override;
  void show_leaderboard(const std::string& leaderboard) override;

  void set_signed_in(bool v) { signed_in_ = v; }
  // Seeds are the server's to hand out: it ranks only games begun from one.
  std::optional<IssuedSeed> take_seed() override { return std::exchange(seed_, std::nullopt); }
  bool ranks_issued_seeds_only() const override { return ranks_issued_only_; }
  void issue_seed(IssuedSeed seed) {
    seed_ = std::move(seed);
    ranks_issued_only_ = true;
  }
  void set_ranks_issued_seeds_only(bool v) { ranks_issued_only_ = v; }
  // A stand-in for the server's daily: a seed made from the calendar's date,
  // the same for every scripted player that day; none offline or without a calendar.
  std::optional<DailySeed> daily_seed() override;
  void set_calendar(const Calendar* calendar) { calendar_ = calendar; }
  void set_daily_offline(bool offline) { daily_offline_ = offline; }
  // Today's run (the calendar's day) as played, the next `next_in_seconds`
  // away, with the streak it made; another day's run is not played.
  void set_daily_played(long long next_in_seconds, int streak);
  // The streak today's run would make, before it is played.
  void set_daily_streak(int streak) { daily_streak_ = streak; }
  // A small fixed board for the calendar's day and the day before.
  void daily_boards(std::function<void(std::vector<DailyBoard>)> done) override;
  void submit_daily(const std::string& date, long long score, const std::string& log) override;
  // Results of the pending sign-in and of the oldest pending submission.
  bool sign_in_result(bool ok);
  bool submit_result(bool ok);
  // Results then reach the listeners even with nothing pending.
  void set_unruly(bool v) { unruly_ = v; }
  bool sign_in_pending() const { return sign_in_pending_; }
  bool submission_pending() const { return !submissions_.empty(); }
  // The profile text a successful sign-in reports.
  std::string profile =
      R"({"displayName":"Player","email":"player@example.com","token":"t","id":"1"})";

 private:
  Recorder& rec_;
  const Calendar* calendar_ = nullptr;
  bool daily_offline_ = false;
  struct DailyPlayed {
    long long next_in_seconds = 0;
    int streak = 1;
    std::string date;
  };
  // The calendar's day as "YYYY-MM-DD", empty without a calendar.
  std::string calendar_date() const;
  std::optional<DailyPlayed> daily_played_;
  int daily_streak_ = 1;
  std::vector<GameServicesListener*> listeners_;
  bool signed_in_ = false;
  bool sign_in_pending_ = false;
  bool unruly_ = false;
  std::optional<IssuedSeed> seed_;
  bool ranks_issued_only_ = false;
  std::deque<std::string> submissions_;
};

class ScriptedSystem : public System {
 public:
  explicit ScriptedSystem(Recorder& rec) : rec_(rec) {}
  bool has_share() const override { return true; }
  void share(const std::string& title, const std::string& subject,
             const std::string& body) override;
  void open_url(const std::string& url) override;
  void quit() override;
  bool quit_called() const { return quit_; }

 private:
  Recorder& rec_;
  bool quit_ = false;
};

}  // namespace platform
