#pragma once

#include <cstdint>
#include <vector>

#include "platform/sound_recipes.h"

namespace platform {

// Renders a recipe as mono samples in [-1, 1]. The same recipe and rate
// always give the same samples.
std::vector<float> synthesize(const SoundRecipe& recipe, int sample_rate);

// Signed 16-bit samples, the mono signal copied to each of `channels`.
std::vector<std::int16_t> to_pcm16(const std::vector<float>& mono, int channels);

}  // namespace platform
