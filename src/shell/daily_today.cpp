/*
 * Keeps the daily answer in step with the calendar, the services and the game's clock, checked by
 * update() in that order. Each new answer is stamped with the clock, from which seconds_to_next()
 * counts down. Once that count runs out, seed() hides the answer until a different one arrives.
 */
#include "shell/daily_today.h"

namespace shell {

namespace {

bool same_day(const platform::Date& a, const platform::Date& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

}  // namespace

bool DailyToday::update(bool now) {
  if (!now && date_ && clock_.now() - looked_at_ < kLookEvery) return false;
  looked_at_ = clock_.now();
  bool changed = false;
  const platform::Date date = calendar_.today();
  if (date_ && !same_day(date, *date_)) {
    ask();
    changed = true;
  }
  date_ = date;
  std::optional<platform::DailySeed> answer = services_.daily_seed();
  if (answer != answer_) {
    answer_ = std::move(answer);
    answered_at_ = clock_.now();
    over_ = false;
    changed = true;
  }
  if (!over_ && answer_ && answer_->next_in_seconds > 0 && seconds_to_next() <= 0) {
    // Set before ask(), which clears it again if a different answer is there at once.
    over_ = true;
    ask();
    changed = true;
  }
  return changed;
}

void DailyToday::ask() {
  services_.refresh_daily();
  // A stand-in that answers at once is taken up now.
  std::optional<platform::DailySeed> answer = services_.daily_seed();
  if (answer != answer_) {
    answer_ = std::move(answer);
    answered_at_ = clock_.now();
    over_ = false;
  }
}

std::optional<platform::DailySeed> DailyToday::seed() const {
  if (over_) return std::nullopt;
  return answer_;
}

// 3600 told at clock 100 reads 3540 at clock 160.
double DailyToday::seconds_to_next() const {
  if (!answer_) return 0;
  const auto told = static_cast<double>(answer_->next_in_seconds);
  if (told <= 0) return told;
  return told - (clock_.now() - answered_at_);
}

}  // namespace shell
