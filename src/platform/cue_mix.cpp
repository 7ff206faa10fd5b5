/*
 * Mixes by a clock counted in samples: play turns a request into a start time and stores it as the
 * voice's offset, and render adds up the voices, limits the sum and moves the clock on.
 */
#include "platform/cue_mix.h"

#include <algorithm>
#include <cmath>

namespace platform {

// The rate is held at 1 or more because recover_ divides by it.
CueMix::CueMix(std::size_t cues, int sample_rate)
    : voices_(cues),
      rate_(std::max(sample_rate, 1)),
      recover_(1.0f - static_cast<float>(std::exp(-1.0 / (kRelease * rate_)))) {}

void CueMix::set_samples(std::size_t cue, std::vector<float> samples) {
  if (cue >= voices_.size()) return;
  voices_[cue].samples = std::move(samples);
  voices_[cue].on = false;
}

void CueMix::play(std::size_t cue) {
  if (cue >= voices_.size() || voices_[cue].samples.empty()) return;
  const auto spacing = static_cast<std::int64_t>(kSpacing * rate_);
  const std::int64_t start = std::max(clock_, last_start_ + spacing);
  // At 44100 Hz starts lie 1543 samples apart, so of six cues asked for at once the sixth would
  // wait 7715, past the limit of about 6174, and is dropped.
  if (start - clock_ > static_cast<std::int64_t>(kLongestWait * rate_)) return;
  last_start_ = start;
  voices_[cue].on = true;
  voices_[cue].at = clock_ - start;
}

void CueMix::stop(std::size_t cue) {
  if (cue < voices_.size()) voices_[cue].on = false;
}

bool CueMix::playing(std::size_t cue) const {
  return cue < voices_.size() && voices_[cue].on;
}

void CueMix::render(float* out, std::size_t frames) {
  std::fill(out, out + frames, 0.0f);
  // The clock stops too, so waiting starts keep their distance.
  if (paused_) return;
  for (Voice& v : voices_) {
    if (!v.on) continue;
    const auto length = static_cast<std::int64_t>(v.samples.size());
    for (std::size_t i = 0; i < frames; ++i) {
      const std::int64_t at = v.at + static_cast<std::int64_t>(i);
      if (at >= 0 && at < length) out[i] += v.samples[static_cast<std::size_t>(at)];
    }
    v.at += static_cast<std::int64_t>(frames);
    if (v.at >= length) v.on = false;
  }
  for (std::size_t i = 0; i < frames; ++i) {
    const float level = std::abs(out[i]);
    const float room = level > kCeiling ? kCeiling / level : 1.0f;
    // A level of 1.782 cuts the gain to 0.5 within the same sample.
    gain_ = std::min(room, gain_ + (1.0f - gain_) * recover_);
    out[i] *= gain_;
  }
  clock_ += static_cast<std::int64_t>(frames);
}

}  // namespace platform
