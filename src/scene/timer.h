#pragma once

#include <functional>
#include <string>

#include "scene/clock.h"

namespace scene {

// A named one-shot timer. Starting it while it runs starts it afresh, so
// only one expiry follows.
class Timer {
 public:
  Timer(Clock& clock, Clock::Owner owner, std::string name, double wait_time,
        std::function<void()> on_timeout = {});
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void start();
  void start(double wait_time);
  void stop();
  bool running() const;
  double time_left() const;
  const std::string& name() const { return name_; }

  double wait_time;
  std::function<void()> on_timeout;

 private:
  Clock& clock_;
  Clock::Owner owner_;
  std::string name_;
  Clock::Id id_ = 0;
};

}  // namespace scene
