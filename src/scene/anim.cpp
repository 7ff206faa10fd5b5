/*
 * Drives node properties from key frames on the scene clock. `play` registers a frame callback
 * that samples the tracks and, unless the animation loops, a wait that calls `finish` after its
 * length. The two ids remember these registrations, with 0 for none, and `stop` cancels both.
 */
#include "scene/anim.h"

#include <algorithm>
#include <cmath>

#include "scene/node.h"

namespace scene {

namespace {

// Holds the first value before the first key and the last one after the last key. Between keys 10
// at t 0 and 20 at t 2, t 0.5 gives f = 0.25 and so 12.5.
float sample(const std::vector<Anim::Key>& keys, double t) {
  if (keys.empty()) return 0;
  if (t <= keys.front().t) return keys.front().value;
  if (t >= keys.back().t) return keys.back().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].t) {
      const Anim::Key& a = keys[i - 1];
      const Anim::Key& b = keys[i];
      double span = b.t - a.t;
      double f = span <= 0 ? 1.0 : (t - a.t) / span;
      return static_cast<float>(a.value + (b.value - a.value) * f);
    }
  }
  return keys.back().value;
}

}  // namespace

Anim::Anim(Clock& clock, Clock::Owner owner, std::string name, double length, bool loop)
    : clock_(clock), owner_(owner), name_(std::move(name)), length_(length), loop_(loop) {}

Anim::~Anim() {
  // The clock's callbacks hold `this`, so they must be gone before the object is.
  stop();
}

// The node is kept as a bare pointer and must outlive the animation's use of it.
Anim& Anim::track(Node* target, Prop prop, std::vector<Key> keys) {
  tracks_.push_back(Track{target, prop, std::move(keys)});
  return *this;
}

void Anim::apply(double t) {
  for (const Track& tr : tracks_) {
    float v = sample(tr.keys, t);
    Node& n = *tr.target;
    switch (tr.prop) {
      case Prop::X:
        n.pos.x = v;
        break;
      case Prop::Y:
        n.pos.y = v;
        break;
      case Prop::Scale:
        n.scale = v;
        break;
      case Prop::Alpha:
        n.tint = n.tint.with_alpha(v);
        break;
      case Prop::Rotation:
        n.rotation = v;
        break;
      case Prop::Visible:
        n.visible = v >= 0.5f;
        break;
    }
  }
}

void Anim::play() {
  stop();
  started_ = clock_.now();
  // Sets the opening values now, so no old ones show until the next frame.
  apply(0);
  // A loop never ends, so it moves only while it shows.
  std::function<bool()> moving;
  // A hidden loop still gets its frame calls; this only tells the clock whether to count them as
  // motion.
  if (loop_) moving = [this] { return shows(); };
  frame_id_ = clock_.every_frame(
      owner_,
      [this](double) {
        double t = clock_.now() - started_;
        // With a length of 2, an elapsed time of 5 samples at 1.
        if (loop_ && length_ > 0) t = std::fmod(t, length_);
        apply(std::min(t, length_));
      },
      std::move(moving));
  if (!loop_) end_id_ = clock_.after(length_, owner_, [this] { finish(); });
  if (on_start) {
    // Runs a copy, so the handler may replace `on_start` while it runs.
    auto fn = on_start;
    fn();
  }
}

void Anim::finish() {
  end_id_ = 0;
  apply(length_);
  // The frame callback is cancelled before `on_end`, so a handler that calls `play` again keeps
  // its new registration.
  if (frame_id_ != 0) clock_.cancel(frame_id_);
  frame_id_ = 0;
  if (on_end) {
    auto fn = on_end;
    fn();
  }
}

void Anim::stop() {
  if (frame_id_ != 0) clock_.cancel(frame_id_);
  if (end_id_ != 0) clock_.cancel(end_id_);
  frame_id_ = 0;
  end_id_ = 0;
}

}  // namespace scene

namespace scene {

bool Anim::shows() const {
  return std::any_of(tracks_.begin(), tracks_.end(),
                     [](const Track& tr) { return tr.target->shown(); });
}

bool Anim::is_playing() const {
  // `cancel_owner` can drop the callback without resetting the id, so the clock is asked too.
  return frame_id_ != 0 && clock_.pending(frame_id_);
}

}  // namespace scene
