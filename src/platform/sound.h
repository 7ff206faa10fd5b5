/*
 * Lists the names of the game's sound cues and sets the interface that plays, queries, stops and
 * pauses them. Cues travel as text and not as indices, and the recipe lookup compares them
 * exactly, so letter case counts. The array's length is written out: a twentieth name would not
 * compile until it is raised, while a removed name would leave an empty one at the end.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace platform {

// The game's sound cues, by name.
inline constexpr std::array<std::string_view, 19> kSoundCues = {"launch",
                                                                "startup",
                                                                "bip0",
                                                                "bip1",
                                                                "bip2",
                                                                "bip3",
                                                                "bip4",
                                                                "bip5",
                                                                "bip6",
                                                                "click",
                                                                "coins",
                                                                "newMaxOcta",
                                                                "AddedEliminated",
                                                                "HammerSwap",
                                                                "hammer_explosion",
                                                                "swap_zoomout",
                                                                "swap_zoomin",
                                                                "DB_tension",
                                                                "DB_won"};

// An implementation has to supply play, is_playing and stop. Pausing has an empty body here, so
// one that does not override it ignores the call.
class Sound {
 public:
  virtual ~Sound() = default;
  virtual void play(const std::string& cue) = 0;
  virtual bool is_playing(const std::string& cue) const = 0;
  virtual void stop(const std::string& cue) = 0;
  // Holds every playing cue where it is while the game is out of sight, and
  // lets them go on after.
  virtual void set_paused(bool /*paused*/) {}
};

}  // namespace platform
