#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/cue_mix.h"
#include "platform/log.h"
#include "platform/sound.h"

namespace platform {

// The game's cues, mixed by a CueMix (which keeps them apart and the sum
// under full scale) into SDL's audio stream, each a voice of its own so it
// can be asked about and stopped alone. They are synthesized on a worker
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
    bool made = false;
    bool wanted = false;  // asked for before it was made
  };
  // The cue's voice, or -1 when it is unknown or there is no sound.
  int channel(const std::string& cue) const;
  // Opens the default device; `played` is what it plays.
  bool open(std::string& error, SDL_AudioSpec& played);
  void synthesize_all(int rate);
  // The device's callback, on the audio thread: the mix into signed 16-bit frames.
  static void fill(void* self, Uint8* stream, int bytes);

  Log& log_;
  bool audio_ = false;
  bool subsystem_ = false;
  SDL_AudioDeviceID device_ = 0;
  // Guards the cues, their wishes and the mix against the worker and the audio thread.
  mutable std::mutex mutex_;
  std::vector<Cue> cues_;
  std::unique_ptr<CueMix> mix_;
  std::vector<float> buffer_;
  int channels_ = 1;
  bool paused_ = false;
  std::set<std::string> unknown_;
  std::atomic<bool> quitting_{false};
  std::thread worker_;
};

}  // namespace platform
