#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>

namespace scene {

// The one clock of the game. Everything timed hangs off it: one-shot waits,
// property tweens and per-frame updates. Time only moves through advance(),
// so tests and the driver run in virtual time.
class Clock {
 public:
  using Id = std::uint64_t;
  // Owners are the nodes whose discarding cancels what they wait for.
  using Owner = const void*;

  static constexpr double kFrame = 1.0 / 60.0;

  double now() const { return now_; }

  // Calls fn once, `delay` seconds from now.
  Id after(double delay, Owner owner, std::function<void()> fn);
  // Calls fn(t) every frame with the eased progress t in [0, 1] of a
  // quadratic ease-in over `duration`, then fn(1) and on_end at its end.
  Id tween(double duration, Owner owner, std::function<void(float)> apply,
           std::function<void()> on_end = {});
  // Calls fn(dt) after every frame step until cancelled. One given `moving`
  // counts as motion for animating() only while that holds (a looping
  // decoration while it shows), so an idle screen can rest.
  Id every_frame(Owner owner, std::function<void(double)> fn, std::function<bool()> moving = {});

  void cancel(Id id);
  void cancel_owner(Owner owner);
  bool pending(Id id) const;
  // Seconds until a pending wait is due; 0 when it is not pending.
  double time_left(Id id) const;

  // Runs everything due up to now + seconds, in time order, frame by frame.
  void advance(double seconds);

  // Seconds until the earliest wait; negative when nothing waits.
  double next_due() const;
  // Any tween or per-frame update that moves running.
  bool animating() const;
  // Counts the callbacks run so far; it changes whenever anything happened.
  std::uint64_t activity() const { return activity_; }

 private:
  struct Wait {
    Owner owner;
    std::function<void()> fn;
  };
  struct Tween {
    Owner owner;
    double start;
    double duration;
    std::function<void(float)> apply;
    std::function<void()> on_end;
  };
  struct Frame {
    Owner owner;
    std::function<void(double)> fn;
    std::function<bool()> moving;
    bool moves() const { return !moving || moving(); }
  };
  using Key = std::pair<double, Id>;

  Id schedule(double due, Owner owner, std::function<void()> fn);
  void run_due(double until);
  void finish_tween(Id id);
  void sample_tweens();
  void run_frames(double dt);

  double now_ = 0;
  Id next_id_ = 1;
  std::uint64_t activity_ = 0;
  std::map<Key, Wait> waits_;
  std::unordered_map<Id, double> due_of_;
  std::map<Id, Tween> tweens_;
  std::map<Id, Frame> frames_;
};

// Quadratic ease-in: slow start, fast end.
inline float ease_in(float t) {
  return t * t;
}

}  // namespace scene
