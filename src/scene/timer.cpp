/*
 * Wraps one pending clock callback, whose id is kept in `id_`; 0 means none is pending.
 */
#include "scene/timer.h"

namespace scene {

Timer::Timer(Clock& clock, Clock::Owner owner, std::string name, double wait,
             std::function<void()> on_timeout_fn)
    : wait_time(wait),
      on_timeout(std::move(on_timeout_fn)),
      clock_(clock),
      owner_(owner),
      name_(std::move(name)) {}

Timer::~Timer() {
  // The callback captures `this`, so it must not outlive the timer.
  stop();
}

void Timer::start() {
  start(wait_time);
}

void Timer::start(double wait) {
  stop();
  wait_time = wait;
  id_ = clock_.after(wait, owner_, [this] {
    // Cleared first, so a handler that restarts the timer keeps its new id.
    id_ = 0;
    if (on_timeout) {
      // A copy, so the handler may replace `on_timeout` while running.
      auto fn = on_timeout;
      fn();
    }
  });
}

void Timer::stop() {
  if (id_ != 0) clock_.cancel(id_);
  id_ = 0;
}

bool Timer::running() const {
  return id_ != 0 && clock_.pending(id_);
}

double Timer::time_left() const {
  return running() ? clock_.time_left(id_) : 0.0;
}

}  // namespace scene
