#pragma once

#include <array>
#include <string_view>
#include <vector>

// How each sound cue is made from a few synthesized voices. Kept free of any
// audio library so every front end (desktop mixer, browser audio) plays the
// same sounds.
namespace platform {

// Sine, Triangle and Square (rounded) are plain tones; Bell is a sine whose
// pitch another sine modulates, bright at the strike and mellowing as the
// modulation fades; Noise is low-passed noise (rumble, burst) and Air
// band-passed noise (whoosh, breath), both with the tone's pitch as cutoff.
enum class Wave { Sine, Triangle, Square, Bell, Noise, Air };

// One voice: a tone gliding from `freq` to `freq_end`, rising over `attack`
// seconds, then falling off by `decay` per second (0 holds it), and fading
// out over its last `release` seconds.
struct Voice {
  float start = 0;  // seconds from the start of the cue
  float length = 0.1f;
  float freq = 440;
  float freq_end = 440;
  Wave wave = Wave::Sine;
  float volume = 0.3f;  // relative to the other voices of the cue
  float attack = 0.005f;
  float decay = 0;
  float release = 0.03f;
  // Bell only: the modulator's pitch as a multiple of the tone's, and the
  // modulation's depth at the strike, falling off by `index_decay` per second.
  float ratio = 1;
  float index = 0;
  float index_decay = 0;
};

// The room's reflections: delayed, quieter copies of the dry sound, each
// gain to be multiplied by the recipe's `room`.
struct Reflection {
  float delay;
  float gain;
};
inline constexpr std::array<Reflection, 4> kRoomReflections = {
    {{0.041f, 0.30f}, {0.067f, 0.22f}, {0.109f, 0.14f}, {0.157f, 0.08f}}};

struct SoundRecipe {
  std::string_view cue;
  std::vector<Voice> voices;
  // A few soft reflections, as of a small room: 0 leaves the cue dry.
  float room = 0;
  // Decibels over the loudness every cue is made at (kCueLoudness): the
  // mix's order, taps and clicks under the merges, rewards over them.
  float level = 0;
};

// One recipe for each of the game's cues, in kSoundCues order.
const std::vector<SoundRecipe>& sound_recipes();
// The recipe for `cue`, or null.
const SoundRecipe* find_sound_recipe(std::string_view cue);
// Seconds from the cue's start to the end of its last sound, reflections included.
double recipe_length(const SoundRecipe& recipe);

}  // namespace platform
