#pragma once

#include "platform/ads.h"
#include "platform/calendar.h"
#include "platform/day_clock.h"
#include "platform/game_services.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/storage.h"
#include "platform/system.h"

namespace platform {

// The services the game reaches, each behind its interface.
struct Services {
  Sound& sound;
  Storage& storage;
  Log& log;
  Random& random;
  Calendar& calendar;
  DayClock& day_clock;
  Ads& ads;
  GameServices& game_services;
  System& system;
  // The next blocks come from each game's own seeded draws, so a replay of
  // its log meets the same blocks. Off, they come from `random` (scripted play).
  bool game_draws = false;
};

}  // namespace platform
