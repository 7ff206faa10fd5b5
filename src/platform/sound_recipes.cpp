#include "platform/sound_recipes.h"

#include <cmath>

namespace platform {

namespace {

// Pitches of the notes the cues use, in Hz.
constexpr float kA3 = 220.00f, kC4 = 261.63f, kA4 = 440.00f;
constexpr float kC5 = 523.25f, kD5 = 587.33f, kE5 = 659.26f, kG5 = 783.99f, kA5 = 880.00f;
constexpr float kB5 = 987.77f, kC6 = 1046.50f, kD6 = 1174.66f, kE6 = 1318.51f, kG6 = 1567.98f;
constexpr float kC7 = 2093.00f;

Voice note(float start, float length, float freq, Wave wave, float volume, float decay) {
  return {start, length, freq, freq, wave, volume, 0.004f, decay};
}

Voice glide(float start, float length, float from, float to, Wave wave, float volume, float attack,
            float decay) {
  return {start, length, from, to, wave, volume, attack, decay};
}

// A merge: a clear sine with a soft octave above, higher for each merge of the turn.
SoundRecipe merge(std::string_view cue, float pitch) {
  return {cue,
          {note(0, 0.16f, pitch, Wave::Sine, 0.38f, 14),
           note(0, 0.10f, pitch * 2, Wave::Sine, 0.10f, 22),
           note(0, 0.05f, pitch * 3, Wave::Triangle, 0.04f, 40)}};
}

// Ticks that climb a little and quicken, over a low swelling drone.
SoundRecipe tension() {
  SoundRecipe r{"DB_tension", {glide(0, 2.5f, kA3, kC4, Wave::Sine, 0.14f, 0.4f, 0)}};
  float t = 0;
  for (int i = 0; t < 2.35f; ++i) {
    const float pitch = kA4 * std::pow(2.0f, static_cast<float>(i / 2) / 12.0f);
    r.voices.push_back(
        note(t, 0.09f, i % 2 == 0 ? pitch : pitch * 1.5f, Wave::Triangle, 0.22f, 20));
    t += 0.17f - 0.004f * static_cast<float>(i);
  }
  return r;
}

std::vector<SoundRecipe> make_recipes() {
  std::vector<SoundRecipe> r;
  r.push_back({"launch",
               {note(0.00f, 0.14f, kC5, Wave::Triangle, 0.30f, 6),
                note(0.12f, 0.14f, kE5, Wave::Triangle, 0.30f, 6),
                note(0.24f, 0.14f, kG5, Wave::Triangle, 0.30f, 6),
                note(0.36f, 0.55f, kC6, Wave::Triangle, 0.32f, 4),
                note(0.36f, 0.55f, kG5, Wave::Sine, 0.12f, 4),
                note(0.36f, 0.55f, kE5, Wave::Sine, 0.10f, 4)}});
  r.push_back({"startup",
               {glide(0.00f, 0.18f, kG5 / 2, kG5, Wave::Sine, 0.32f, 0.02f, 0),
                note(0.16f, 0.32f, kG5, Wave::Triangle, 0.30f, 6),
                note(0.16f, 0.32f, kD6, Wave::Sine, 0.14f, 7)}});
  r.push_back({"bip0", {glide(0, 0.07f, 700, 480, Wave::Triangle, 0.36f, 0.002f, 25)}});
  r.push_back(merge("bip1", kC5));
  r.push_back(merge("bip2", kD5));
  r.push_back(merge("bip3", kE5));
  r.push_back(merge("bip4", kG5));
  r.push_back(merge("bip5", kA5));
  r.push_back(merge("bip6", kC6));
  r.push_back({"click",
               {glide(0, 0.035f, 1500, 1000, Wave::Triangle, 0.30f, 0.001f, 60),
                glide(0, 0.012f, 5000, 3000, Wave::Noise, 0.12f, 0.001f, 0)}});
  r.push_back({"coins",
               {note(0.00f, 0.07f, kB5, Wave::Square, 0.20f, 0),
                note(0.07f, 0.34f, kE6, Wave::Square, 0.20f, 8)}});
  r.push_back({"newMaxOcta",
               {note(0.00f, 0.13f, kG5, Wave::Triangle, 0.28f, 5),
                note(0.10f, 0.13f, kB5, Wave::Triangle, 0.28f, 5),
                note(0.20f, 0.13f, kD6, Wave::Triangle, 0.28f, 5),
                note(0.30f, 0.65f, kG6, Wave::Triangle, 0.28f, 4),
                note(0.30f, 0.45f, kC7, Wave::Sine, 0.08f, 8),
                note(0.38f, 0.35f, kC7 * 1.5f, Wave::Sine, 0.05f, 10)}});
  r.push_back({"AddedEliminated",
               {note(0.00f, 0.45f, kE5, Wave::Sine, 0.34f, 5),
                note(0.12f, 0.50f, kB5, Wave::Sine, 0.30f, 5),
                note(0.12f, 0.30f, kE6, Wave::Triangle, 0.07f, 9)}});
  r.push_back({"HammerSwap",
               {glide(0, 0.22f, 500, 4500, Wave::Noise, 0.40f, 0.09f, 3),
                glide(0, 0.20f, 300, 700, Wave::Sine, 0.12f, 0.05f, 4)}});
  r.push_back({"hammer_explosion",
               {glide(0.00f, 0.70f, 3500, 180, Wave::Noise, 0.60f, 0.003f, 5),
                glide(0.00f, 0.45f, 110, 38, Wave::Sine, 0.32f, 0.003f, 6),
                glide(0.02f, 0.16f, 8000, 2500, Wave::Noise, 0.15f, 0.002f, 12)}});
  r.push_back({"swap_zoomout",
               {glide(0, 0.20f, 1000, 350, Wave::Sine, 0.30f, 0.01f, 3),
                glide(0, 0.20f, 500, 175, Wave::Triangle, 0.10f, 0.01f, 3)}});
  r.push_back({"swap_zoomin",
               {glide(0, 0.20f, 350, 1000, Wave::Sine, 0.30f, 0.01f, 3),
                glide(0, 0.20f, 175, 500, Wave::Triangle, 0.10f, 0.01f, 3)}});
  r.push_back(tension());
  r.push_back({"DB_won",
               {note(0.00f, 0.12f, kC5, Wave::Triangle, 0.28f, 3),
                note(0.12f, 0.12f, kE5, Wave::Triangle, 0.28f, 3),
                note(0.24f, 0.12f, kG5, Wave::Triangle, 0.28f, 3),
                note(0.36f, 0.90f, kC6, Wave::Triangle, 0.28f, 2.5f),
                note(0.36f, 0.90f, kE6, Wave::Sine, 0.12f, 2.5f),
                note(0.36f, 0.90f, kG5, Wave::Sine, 0.12f, 2.5f),
                glide(0.36f, 0.30f, 9000, 4000, Wave::Noise, 0.06f, 0.002f, 8)}});
  return r;
}

}  // namespace

const std::vector<SoundRecipe>& sound_recipes() {
  static const std::vector<SoundRecipe> recipes = make_recipes();
  return recipes;
}

const SoundRecipe* find_sound_recipe(std::string_view cue) {
  for (const SoundRecipe& r : sound_recipes()) {
    if (r.cue == cue) return &r;
  }
  return nullptr;
}

}  // namespace platform
