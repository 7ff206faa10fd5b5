#pragma once

#include <string_view>
#include <vector>

// How each sound cue is made from a few synthesized voices. Kept free of any
// audio library so every front end (desktop mixer, browser audio) plays the
// same sounds.
namespace platform {

enum class Wave { Sine, Triangle, Square, Noise };

// One voice: a tone gliding from `freq` to `freq_end` (for noise: a low-pass
// cutoff), rising over `attack` seconds and then falling off by `decay` per
// second (0 holds it) until it ends.
struct Voice {
  float start = 0;  // seconds from the start of the cue
  float length = 0.1f;
  float freq = 440;
  float freq_end = 440;
  Wave wave = Wave::Sine;
  float volume = 0.3f;  // peak, of a full scale of 1
  float attack = 0.005f;
  float decay = 0;
};

struct SoundRecipe {
  std::string_view cue;
  std::vector<Voice> voices;
};

// One recipe for each of the game's cues, in kSoundCues order.
const std::vector<SoundRecipe>& sound_recipes();
// The recipe for `cue`, or null.
const SoundRecipe* find_sound_recipe(std::string_view cue);

}  // namespace platform
