#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sound_recipes.h"

namespace platform {

// Every cue is scaled to this loudness (see loudness), moved by its
// recipe's level; it leaves room for a few cues at once.
inline constexpr double kCueLoudness = 0.15;

// Renders a recipe as mono samples in [-1, 1] at its level in the mix,
// its peaks always below full scale. The same recipe and rate always give
// the same samples.
std::vector<float> synthesize(const SoundRecipe& recipe, int sample_rate);

// How loud a sound is to the ear: the root mean square of its loudest 0.1 s,
// after a weighting that, as hearing does, counts little of the deep bass and
// a little more of the upper middle. A full-scale sine at 1 kHz reads about 0.76.
double loudness(const std::vector<float>& samples, int sample_rate);

// Signed 16-bit samples into `out` (frames * channels), the mono signal
// copied to each of `channels`.
void to_pcm16(const float* mono, std::size_t frames, int channels, std::int16_t* out);

}  // namespace platform
