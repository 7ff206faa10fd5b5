/*
 * Declares desktop versions of the log, random, calendar and day clock interfaces; only the random
 * one holds state.
 */
#pragma once

#include <cstdint>
#include <random>

#include "platform/calendar.h"
#include "platform/day_clock.h"
#include "platform/log.h"
#include "platform/random.h"

// Desktop services that need no SDL.
namespace platform {

class StderrLog : public Log {
 public:
  void line(const std::string& text) override;
};

class SeededRandom : public Random {
 public:
  // The same seed and calls give the same picks, as the standard fixes the output of mt19937_64.
  explicit SeededRandom(std::uint64_t seed) : gen_(seed) {}
  int pick(int n) override;

 private:
  std::mt19937_64 gen_;
};

class LocalCalendar : public Calendar {
 public:
  Date today() const override;
};

class LocalDayClock : public DayClock {
 public:
  ClockTime now() const override;
};

}  // namespace platform
