#pragma once

#include <SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/sound.h"

namespace platform {

// The game's cues, played through SDL_mixer, each on a channel of its own so
// it can be asked about and stopped alone. They are synthesized on a worker
// thread of this output's own, so the window opens and draws meanwhile; a
// cue asked for before it is made plays as soon as it is, late by no more
// than its making. At start it logs one line: the driver and device it plays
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
    bool made = false;
    bool wanted = false;  // asked for before it was made
  };
  // The cue's channel, or -1 when it is unknown or there is no sound.
  int channel(const std::string& cue) const;
  bool open(std::string& error);
  void synthesize_all(int rate, int channels);

  Log& log_;
  bool audio_ = false;
  bool subsystem_ = false;
  // Guards the cues' chunks and wishes, and the pause, against the worker.
  mutable std::mutex mutex_;
  std::vector<Cue> cues_;
  bool paused_ = false;
  std::set<std::string> unknown_;
  std::atomic<bool> quitting_{false};
  std::thread worker_;
};

}  // namespace platform
