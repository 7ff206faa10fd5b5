#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scene/clock.h"

namespace scene {

class Node;

// A key-frame animation: tracks of node properties from the layout, with
// start and end events that the game's behaviour hangs on.
class Anim {
 public:
  enum class Prop { X, Y, Scale, Alpha, Rotation, Visible };
  struct Key {
    double t;
    float value;
  };
  struct Track {
    Node* target;
    Prop prop;
    std::vector<Key> keys;  // sorted by t; values between keys are linear
  };

  Anim(Clock& clock, Clock::Owner owner, std::string name, double length, bool loop = false);
  ~Anim();
  Anim(const Anim&) = delete;
  Anim& operator=(const Anim&) = delete;

  Anim& track(Node* target, Prop prop, std::vector<Key> keys);

  // Starts from the beginning (a running one restarts).
  void play();
  // Stops where it is; no end event.
  void stop();
  bool is_playing() const;
  const std::string& name() const { return name_; }
  double length() const { return length_; }

  std::function<void()> on_start;
  std::function<void()> on_end;

 private:
  void apply(double t);
  void finish();
  // Whether any node it moves is on screen.
  bool shows() const;

  Clock& clock_;
  Clock::Owner owner_;
  std::string name_;
  double length_;
  bool loop_;
  std::vector<Track> tracks_;
  double started_ = 0;
  Clock::Id frame_id_ = 0;
  Clock::Id end_id_ = 0;
};

}  // namespace scene
