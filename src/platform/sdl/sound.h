#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/sound.h"

namespace platform {

// The game's cues, synthesized once at start-up and played through
// SDL_mixer, each on a channel of its own so it can be asked about and
// stopped alone. At start it logs one line: the driver and device it plays
// through, or why the game is silent.
class SdlSound : public Sound {
 public:
  explicit SdlSound(Log& log);
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  void play(const std::string& cue) override;
  bool is_playing(const std::string& cue) const override;
  void stop(const std::string& cue) override;
  void set_paused(bool paused) override;

 private:
  struct Cue {
    std::vector<std::int16_t> samples;  // owned here: the mixer only borrows them
    Mix_Chunk* chunk = nullptr;
  };
  // The cue's channel, or -1 when it is unknown or there is no sound.
  int channel(const std::string& cue) const;
  bool open(std::string& error);

  Log& log_;
  bool audio_ = false;
  bool subsystem_ = false;
  std::vector<Cue> cues_;
  std::set<std::string> unknown_;
};

}  // namespace platform
