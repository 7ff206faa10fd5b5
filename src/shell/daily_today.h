#pragma once

#include <optional>

#include "platform/calendar.h"
#include "platform/game_services.h"
#include "scene/clock.h"

namespace shell {

// Today's daily as the game knows it: the game services' last answer, taken
// on the game's clock when it came, so the wait for the next day counts down
// in the game's time. When that wait runs out, or the calendar's date
// changes, the services are asked for the new day; a day run out offers no
// run until its answer has come.
class DailyToday {
 public:
  // How often, at most, update() looks without being made to.
  static constexpr double kLookEvery = 1.0;

  DailyToday(platform::GameServices& services, const platform::Calendar& calendar,
             const scene::Clock& clock)
      : services_(services), calendar_(calendar), clock_(clock) {}

  // Takes up a new answer and the calendar's day, at most every kLookEvery
  // seconds unless `now`; true when the daily changed.
  bool update(bool now = false);
  // Today's run: none offline, nor once its day has run out.
  std::optional<platform::DailySeed> seed() const;
  // The day of the last answer is over; the services are asked for the next.
  bool day_over() const { return over_; }
  // Seconds to the next day's run on the game's clock, or the services'
  // figure as it is when they told none (0 or less).
  double seconds_to_next() const;

 private:
  void ask();

  platform::GameServices& services_;
  const platform::Calendar& calendar_;
  const scene::Clock& clock_;
  std::optional<platform::DailySeed> answer_;
  double answered_at_ = 0;
  std::optional<platform::Date> date_;
  double looked_at_ = 0;
  bool over_ = false;
};

}  // namespace shell
