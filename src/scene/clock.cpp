/*
 * Runs waits, tweens and frame callbacks on a time of its own that moves only through `advance`.
 * That cuts the time into steps of at most `kFrame`; in each, the due waits run first, then the
 * tweens are sampled, then the frame callbacks are called. All ids come from one counter, so
 * `cancel` can take an id of whatever kind.
 */
#include "scene/clock.h"

#include <algorithm>
#include <vector>

namespace scene {

namespace {
// Sums of frame steps drift by a few ulps; anything due within this counts as due.
constexpr double kEpsilon = 1e-7;
}  // namespace

// The key pairs the due time with the id, so waits due at the same time run in the order they were
// made. `due_of_` lets `cancel` rebuild the key from the id alone.
Clock::Id Clock::schedule(double due, Owner owner, std::function<void()> fn) {
  Id id = next_id_++;
  waits_.emplace(Key{due, id}, Wait{owner, std::move(fn)});
  due_of_[id] = due;
  return id;
}

Clock::Id Clock::after(double delay, Owner owner, std::function<void()> fn) {
  return schedule(now_ + std::max(0.0, delay), owner, std::move(fn));
}

Clock::Id Clock::tween(double duration, Owner owner, std::function<void(float)> apply,
                       std::function<void()> on_end) {
  duration = std::max(0.0, duration);
  // Read without counting up, because `schedule` takes this very number: the tween and the wait
  // that ends it share one id. Nothing may draw an id between the two lines.
  const Id id = next_id_;
  schedule(now_ + duration, owner, [this, id] { finish_tween(id); });
  if (apply) apply(0.0f);
  tweens_.emplace(id, Tween{owner, now_, duration, std::move(apply), std::move(on_end)});
  return id;
}

Clock::Id Clock::every_frame(Owner owner, std::function<void(double)> fn,
                             std::function<bool()> moving) {
  Id id = next_id_++;
  frames_.emplace(id, Frame{owner, std::move(fn), std::move(moving)});
  return id;
}

// An unknown id does nothing. A tween loses both its wait and its entry, so its `on_end` does not
// run.
void Clock::cancel(Id id) {
  if (auto it = due_of_.find(id); it != due_of_.end()) {
    waits_.erase(Key{it->second, id});
    due_of_.erase(it);
  }
  tweens_.erase(id);
  frames_.erase(id);
}

void Clock::cancel_owner(Owner owner) {
  // Gathered first, since `cancel` erases from the maps being walked. A tween is listed twice, and
  // its second cancel finds nothing.
  std::vector<Id> ids;
  for (const auto& [key, w] : waits_)
    if (w.owner == owner) ids.push_back(key.second);
  for (const auto& [id, t] : tweens_)
    if (t.owner == owner) ids.push_back(id);
  for (const auto& [id, f] : frames_)
    if (f.owner == owner) ids.push_back(id);
  for (Id id : ids) cancel(id);
}

bool Clock::pending(Id id) const {
  // Tweens need no lookup of their own, as their ending wait is in `due_of_`.
  return due_of_.count(id) != 0 || frames_.count(id) != 0;
}

double Clock::time_left(Id id) const {
  auto it = due_of_.find(id);
  return it == due_of_.end() ? 0.0 : std::max(0.0, it->second - now_);
}

void Clock::finish_tween(Id id) {
  auto it = tweens_.find(id);
  if (it == tweens_.end()) return;
  // Moved out and erased before the callbacks run, so they may start or cancel tweens freely.
  Tween t = std::move(it->second);
  tweens_.erase(it);
  if (t.apply) t.apply(1.0f);
  if (t.on_end) t.on_end();
}

void Clock::run_due(double until) {
  while (!waits_.empty()) {
    // Looked up anew each round, because a callback may add or cancel waits. One added with no
    // delay runs within this same call.
    auto it = waits_.begin();
    if (it->first.first > until + kEpsilon) break;
    Id id = it->first.second;
    // Time stands at the wait's own due moment while it runs, so chained delays do not stretch to
    // the frame's end: a wait due at 0.010 that asks for 0.005 more is due at 0.015.
    now_ = std::max(now_, it->first.first);
    std::function<void()> fn = std::move(it->second.fn);
    waits_.erase(it);
    due_of_.erase(id);
    ++activity_;
    if (fn) fn();
  }
}

void Clock::sample_tweens() {
  std::vector<Id> ids;
  ids.reserve(tweens_.size());
  for (const auto& [id, t] : tweens_) ids.push_back(id);
  for (Id id : ids) {
    // An earlier callback in this round may have cancelled the tween, so each id is looked up
    // again.
    auto it = tweens_.find(id);
    if (it == tweens_.end() || !it->second.apply) continue;
    const Tween& t = it->second;
    float p = t.duration <= 0 ? 1.0f : static_cast<float>((now_ - t.start) / t.duration);
    t.apply(ease_in(std::clamp(p, 0.0f, 1.0f)));
  }
}

void Clock::run_frames(double dt) {
  std::vector<Id> ids;
  ids.reserve(frames_.size());
  for (const auto& [id, f] : frames_) ids.push_back(id);
  for (Id id : ids) {
    auto it = frames_.find(id);
    if (it == frames_.end()) continue;
    // A copy, so the callback may cancel itself while running. Callbacks it adds wait for the next
    // step.
    auto fn = it->second.fn;
    if (it->second.moves()) ++activity_;
    fn(dt);
  }
}

void Clock::advance(double seconds) {
  const double target = now_ + std::max(0.0, seconds);
  // Runs what is already due, even when asked to advance by 0.
  run_due(now_);
  while (now_ < target - kEpsilon) {
    // The last step may be shorter: two and a half frames make three steps, the third half as
    // long.
    const double step_end = std::min(now_ + kFrame, target);
    const double start = now_;
    run_due(step_end);
    now_ = step_end;
    sample_tweens();
    run_frames(step_end - start);
  }
  now_ = std::max(now_, target);
}

double Clock::next_due() const {
  // -1 means nothing waits, while 0 means something is due now. Frame callbacks do not count here.
  if (waits_.empty()) return -1;
  return std::max(0.0, waits_.begin()->first.first - now_);
}

bool Clock::animating() const {
  if (!tweens_.empty()) return true;
  return std::any_of(frames_.begin(), frames_.end(),
                     [](const auto& f) { return f.second.moves(); });
}

}  // namespace scene
