#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/sound.h"
#include "scene/clock.h"

namespace web {

// The cues the game plays, queued for the page, which plays them with Web
// Audio. A cue counts as playing for its recipe's length of game time, as
// the page's own clock moves game time on at the pace of real time.
class WebSound : public platform::Sound {
 public:
  struct Event {
    bool play = true;  // false: stop
    std::string cue;
  };

  explicit WebSound(platform::Log& log);
  // The game's clock, once the app exists.
  void attach(const scene::Clock& clock) { clock_ = &clock; }

  void play(const std::string& cue) override;
  bool is_playing(const std::string& cue) const override;
  void stop(const std::string& cue) override;

  // Plays and stops since the last call, in order.
  std::vector<Event> take_events();

 private:
  double now() const { return clock_ == nullptr ? 0 : clock_->now(); }

  platform::Log& log_;
  const scene::Clock* clock_ = nullptr;
  std::map<std::string, double> length_;
  std::map<std::string, double> ends_;
  std::set<std::string> unknown_;
  std::vector<Event> events_;
};

}  // namespace web
