#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/game_services.h"

namespace platform {

// The listeners of a game service, each once.
class ListenerList {
 public:
  void add(GameServicesListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
      listeners_.push_back(listener);
  }
  void remove(GameServicesListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
  }
  // A listener may unsubscribe while it handles the report: it reaches only
  // those still subscribed.
  void deliver(const std::function<void(GameServicesListener&)>& what) {
    const auto listeners = listeners_;
    for (GameServicesListener* l : listeners) {
      if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) what(*l);
    }
  }

 private:
  std::vector<GameServicesListener*> listeners_;
};

}  // namespace platform
