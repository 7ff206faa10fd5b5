#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Mixes the cues into one signal that never clips. Each cue has one voice:
// playing it again starts it afresh. Cues asked for together start a little
// apart, so a chain's merges are heard one by one rather than as one loud
// strike; one that would wait too long is folded into those before it. A
// limiter holds the sum under its ceiling, giving way at once and coming
// back slowly. No audio library: the window's output feeds it its buffers.
class CueMix {
 public:
  static constexpr double kSpacing = 0.035;
  static constexpr double kLongestWait = 0.14;
  static constexpr float kCeiling = 0.891f;  // -1 dBFS
  static constexpr double kRelease = 0.08;

  CueMix(std::size_t cues, int sample_rate);

  // The cue's samples, mono; until then it plays nothing.
  void set_samples(std::size_t cue, std::vector<float> samples);
  void play(std::size_t cue);
  void stop(std::size_t cue);
  bool playing(std::size_t cue) const;
  // Paused, it renders silence and keeps every voice where it was.
  void set_paused(bool paused) { paused_ = paused; }

  // The next `frames` samples of the mix, mono.
  void render(float* out, std::size_t frames);

 private:
  struct Voice {
    std::vector<float> samples;
    bool on = false;
    // Samples into the cue; negative while its start waits.
    std::int64_t at = 0;
  };

  std::vector<Voice> voices_;
  int rate_;
  bool paused_ = false;
  // Samples rendered so far, and where the latest start falls.
  std::int64_t clock_ = 0;
  std::int64_t last_start_ = -(1LL << 40);
  float gain_ = 1;
  float recover_;
};

}  // namespace platform
