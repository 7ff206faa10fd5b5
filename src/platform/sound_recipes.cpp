/*
 * Builds the recipe of each sound cue as a list of timed voices and serves the finished table
 * whole or by cue name. No audio is made here; the recipes are plain data for a synthesizer. Small
 * helpers fill in single voices, one function assembles the cues in order, and a last pass sets
 * their levels. The table is built on first use and is constant from then on.
 */
#include "platform/sound_recipes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace platform {

namespace {

// Pitches of the notes the cues use, in Hz: one family, in C major.
constexpr float kA3 = 220.00f, kC4 = 261.63f, kE4 = 329.63f, kG4 = 392.00f, kB4 = 493.88f;
constexpr float kC5 = 523.25f, kD5 = 587.33f, kE5 = 659.26f, kG5 = 783.99f, kA5 = 880.00f;
constexpr float kB5 = 987.77f, kC6 = 1046.50f, kD6 = 1174.66f, kE6 = 1318.51f, kG6 = 1567.98f;
constexpr float kB6 = 1975.53f, kC7 = 2093.00f, kE7 = 2637.02f, kG7 = 3135.96f;

Voice tone(float start, float length, float freq, Wave wave, float volume, float attack,
           float decay) {
  Voice v;
  v.start = start;
  v.length = length;
  v.freq = freq;
  // Both ends get the same pitch, since the default end of 440 Hz would make every other note
  // slide towards it.
  v.freq_end = freq;
  v.wave = wave;
  v.volume = volume;
  v.attack = attack;
  v.decay = decay;
  return v;
}

Voice glide(float start, float length, float from, float to, Wave wave, float volume, float attack,
            float decay) {
  Voice v = tone(start, length, from, wave, volume, attack, decay);
  v.freq_end = to;
  return v;
}

// A struck tone: bright at the strike, mellowing as it rings. `ratio` 1 is a
// warm electric piano, 2 a glassy bell, 3.5 a metallic chime.
Voice bell(float start, float length, float freq, float volume, float decay, float ratio,
           float index) {
  Voice v = tone(start, length, freq, Wave::Bell, volume, 0.003f, decay);
  v.ratio = ratio;
  v.index = index;
  // The modulation fades half as fast again as the volume: a decay of 10 gives 15, so the
  // brightness goes before the tone does.
  v.index_decay = decay * 1.5f;
  return v;
}

// Tiny high chimes scattered after a reward: the glitter over it.
void sparkle(SoundRecipe& r, float start, std::initializer_list<float> notes, float step,
             float volume) {
  // Each chime lasts 0.16 s, longer than the steps in use, so neighbours overlap. With the values
  // passed below the last chime ends before the cue's longest voice, so the glitter adds no
  // length: for "launch" it ends at 0.42 + 2 * 0.07 + 0.16 = 0.72 s, against 1.23 s.
  float t = start;
  for (float f : notes) {
    r.voices.push_back(bell(t, 0.16f, f, volume, 22, 3.5f, 0.8f));
    t += step;
  }
}

// A merge: a warm struck tone, higher for each merge of the turn; the longer
// the chain, the more it shines (a fifth from the third merge, from the fifth
// an octave chime that blooms after the strike).
SoundRecipe merge(std::string_view cue, float pitch, int step) {
  SoundRecipe r{cue,
                {bell(0, 0.27f, pitch, 0.42f, 10, 1, 0.9f),
                 tone(0, 0.20f, pitch * 2, Wave::Sine, 0.10f, 0.002f, 16)},
                0};
  if (step >= 3)
    r.voices.push_back(tone(0.015f, 0.22f, pitch * 1.5f, Wave::Sine, 0.10f, 0.01f, 12));
  // Starts at 0.09 s and lasts 0.18 s, so it ends with the main tone at 0.27 s and every merge cue
  // has the same length.
  if (step >= 5) r.voices.push_back(bell(0.09f, 0.18f, pitch * 2, 0.09f, 12, 3.5f, 0.7f));
  return r;
}

// Ticks that climb a little and quicken, over a low drone that swells.
SoundRecipe tension() {
  SoundRecipe r{"DB_tension",
                {glide(0, 2.5f, kA3, kC4, Wave::Sine, 0.22f, 1.6f, 0),
                 glide(0, 2.5f, kA3 * 1.5f, kC4 * 1.5f, Wave::Triangle, 0.06f, 2.0f, 0)},
                0};
  float t = 0;
  // The gap shrinks by 4 ms a tick, from 0.17 s to about 0.10 s. Eighteen ticks fit: the last
  // starts near 2.346 s and ends near 2.416 s, inside the 2.5 s drone. A much later limit would
  // let the gap reach zero and then turn negative.
  for (int i = 0; t < 2.35f; ++i) {
    // The integer division is intended: ticks come in pairs on one base pitch, and each pair is a
    // semitone above the last, so ticks 4 and 5 use 880 Hz raised by two semitones, about 988 Hz.
    // The second tick of a pair sounds about a fourth higher.
    const float pitch = kA5 * std::pow(2.0f, static_cast<float>(i / 2) / 12.0f);
    Voice tick = bell(t, 0.07f, i % 2 == 0 ? pitch : pitch * 1.335f, 0.30f, 45, 1.41f, 1.4f);
    // The default release of 0.03 s would take up almost half of a 0.07 s tick.
    tick.release = 0.02f;
    r.voices.push_back(tick);
    t += 0.17f - 0.004f * static_cast<float>(i);
  }
  return r;
}

// Decibels, as `level` is: about 0.45 and 1.33 times the amplitude of the merges, which keep the
// default of 0.
constexpr float kUnderMerges = -7;
constexpr float kOverMerges = 2.5f;

// The order of the pushes is the order of kSoundCues, which the header promises, so a new cue
// needs the same place in both.
std::vector<SoundRecipe> make_recipes() {
  std::vector<SoundRecipe> r;

  SoundRecipe launch{
      "launch",
      {bell(0.00f, 0.30f, kC5, 0.30f, 7, 2, 1.2f), bell(0.11f, 0.30f, kE5, 0.30f, 7, 2, 1.2f),
       bell(0.22f, 0.30f, kG5, 0.30f, 7, 2, 1.2f), bell(0.33f, 0.90f, kC6, 0.34f, 3.5f, 2, 1.4f),
       tone(0.33f, 0.90f, kE5, Wave::Triangle, 0.10f, 0.08f, 2.5f),
       tone(0.33f, 0.90f, kG5, Wave::Triangle, 0.08f, 0.08f, 2.5f),
       tone(0.33f, 0.90f, kC4, Wave::Sine, 0.16f, 0.04f, 3)},
      0.8f};
  sparkle(launch, 0.42f, {kG6, kC7, kE7}, 0.07f, 0.05f);
  // push_back stores a copy, so the sparkle has to be added before this line.
  r.push_back(launch);

  // The glide runs until 0.17 s while the bells strike at 0.15 s, so the rise flows into the chord
  // without a gap.
  r.push_back(
      {"startup",
       {glide(0.00f, 0.17f, kG4, kG5, Wave::Sine, 0.26f, 0.03f, 0),
        bell(0.15f, 0.45f, kG5, 0.30f, 6, 1, 1.0f), bell(0.15f, 0.45f, kD6, 0.16f, 7, 2, 0.8f),
        tone(0.15f, 0.45f, kG4, Wave::Triangle, 0.10f, 0.02f, 5)},
       0.6f});

  {
    // The shot: a soft, woody knock that drops in pitch.
    Voice knock = glide(0, 0.10f, 640, 300, Wave::Sine, 0.45f, 0.002f, 28);
    Voice wood = bell(0, 0.06f, 480, 0.16f, 50, 1.5f, 2.0f);
    Voice tap = glide(0, 0.015f, 2600, 1200, Wave::Noise, 0.10f, 0.001f, 0);
    // The tap lasts only 0.015 s, less than the default release of 0.03 s, so it needs a shorter
    // one of its own.
    tap.release = 0.008f;
    r.push_back({"bip0", {knock, wood, tap}, 0});
  }
  const float merge_pitches[] = {kC5, kD5, kE5, kG5, kA5, kC6};
  const char* merge_cues[] = {"bip1", "bip2", "bip3", "bip4", "bip5", "bip6"};
  // `i + 1` is the merge's place in the chain, so "bip3" is the first to get the added fifth and
  // "bip5" the first to get the chime.
  for (int i = 0; i < 6; ++i) r.push_back(merge(merge_cues[i], merge_pitches[i], i + 1));

  {
    Voice tick = bell(0, 0.045f, 1750, 0.32f, 70, 2, 1.1f);
    tick.release = 0.015f;
    Voice breath = glide(0, 0.012f, 3200, 2000, Wave::Noise, 0.07f, 0.001f, 0);
    breath.release = 0.006f;
    r.push_back({"click", {tick, breath}, 0});
  }

  SoundRecipe coins{"coins",
                    {bell(0.00f, 0.09f, kB5, 0.30f, 12, 3.5f, 0.9f),
                     bell(0.08f, 0.42f, kE6, 0.32f, 6, 3.5f, 1.0f),
                     tone(0.08f, 0.34f, kE6, Wave::Square, 0.05f, 0.004f, 9),
                     tone(0.08f, 0.30f, kE5, Wave::Sine, 0.10f, 0.004f, 8)},
                    0.6f};
  sparkle(coins, 0.16f, {kB6, kE7}, 0.06f, 0.05f);
  r.push_back(coins);

  SoundRecipe fanfare{
      "newMaxOcta",
      {tone(0.00f, 0.14f, kG5, Wave::Square, 0.12f, 0.012f, 5),
       tone(0.10f, 0.14f, kB5, Wave::Square, 0.12f, 0.012f, 5),
       tone(0.20f, 0.14f, kD6, Wave::Square, 0.12f, 0.012f, 5),
       tone(0.30f, 0.80f, kG6, Wave::Square, 0.12f, 0.015f, 3),
       bell(0.00f, 0.20f, kG5, 0.18f, 8, 2, 1.0f), bell(0.10f, 0.20f, kB5, 0.18f, 8, 2, 1.0f),
       bell(0.20f, 0.20f, kD6, 0.18f, 8, 2, 1.0f), bell(0.30f, 0.85f, kG6, 0.22f, 3.5f, 2, 1.2f),
       tone(0.00f, 1.10f, kG4, Wave::Triangle, 0.08f, 0.30f, 1.5f),
       tone(0.00f, 1.10f, kB4, Wave::Triangle, 0.06f, 0.30f, 1.5f),
       tone(0.30f, 0.80f, kG4 / 2, Wave::Sine, 0.14f, 0.02f, 3)},
      0.8f};
  // There is no constant for the D above kC7, so it is written as kD6 an octave up, about 2349 Hz.
  sparkle(fanfare, 0.40f, {kB6, kD6 * 2, kG7}, 0.07f, 0.05f);
  r.push_back(fanfare);

  r.push_back(
      {"AddedEliminated",
       {bell(0.00f, 0.55f, kE5, 0.30f, 5, 2, 1.0f), bell(0.12f, 0.60f, kB5, 0.28f, 5, 2, 1.0f),
        tone(0.00f, 0.70f, kE4, Wave::Triangle, 0.09f, 0.10f, 3),
        glide(0.05f, 0.40f, 1500, 3200, Wave::Air, 0.04f, 0.15f, 4)},
       0.7f});

  {
    // Taking up a tool: a soft whoosh with a rising tone under it.
    Voice whoosh = glide(0, 0.32f, 700, 3400, Wave::Air, 0.32f, 0.14f, 3);
    whoosh.release = 0.12f;
    r.push_back({"HammerSwap",
                 {whoosh, glide(0, 0.28f, 392, 784, Wave::Sine, 0.12f, 0.10f, 4),
                  bell(0.20f, 0.18f, kE6, 0.08f, 16, 2, 0.8f)},
                 0.4f});
  }

  {
    // For noise the pitch is the filter's cutoff, so this glide darkens the burst from 2200 to 160
    // Hz while the thump drops beneath it.
    Voice burst = glide(0.00f, 0.60f, 2200, 160, Wave::Noise, 0.55f, 0.003f, 6);
    burst.release = 0.15f;
    Voice thump = glide(0.00f, 0.42f, 140, 45, Wave::Sine, 0.70f, 0.002f, 7);
    thump.release = 0.10f;
    Voice crack = glide(0.00f, 0.05f, 3000, 1800, Wave::Air, 0.14f, 0.001f, 20);
    r.push_back(
        {"hammer_explosion",
         {burst, thump, crack, glide(0.00f, 0.30f, 70, 40, Wave::Triangle, 0.20f, 0.003f, 6)},
         0.5f});
  }

  {
    Voice down = glide(0, 0.22f, 1100, 400, Wave::Bell, 0.30f, 0.01f, 3);
    // `glide` leaves the modulation at 0, which would make a Bell voice a plain sine, so depth and
    // ratio are set by hand. `index_decay` stays 0, and the brightness holds through the whole
    // slide.
    down.index = 0.6f;
    down.ratio = 2;
    r.push_back({"swap_zoomout",
                 {down, glide(0, 0.22f, 550, 200, Wave::Triangle, 0.10f, 0.01f, 3),
                  glide(0, 0.20f, 2200, 700, Wave::Air, 0.05f, 0.02f, 4)},
                 0});
    Voice up = glide(0, 0.20f, 400, 1100, Wave::Bell, 0.30f, 0.01f, 2);
    up.index = 0.6f;
    up.ratio = 1.5f;
    // The closing bell, at kC6 * 1.05 or about 1099 Hz, picks up the 1100 Hz where the glide
    // arrives; it starts 0.03 s before the glide ends.
    r.push_back({"swap_zoomin",
                 {up, glide(0, 0.20f, 200, 550, Wave::Triangle, 0.10f, 0.01f, 2),
                  glide(0, 0.18f, 700, 2200, Wave::Air, 0.05f, 0.02f, 2),
                  bell(0.17f, 0.10f, kC6 * 1.05f, 0.10f, 25, 2, 0.8f)},
                 0});
  }

  r.push_back(tension());

  // The gift's win: a quick call, G G C, landing on a wide, ringing chord.
  SoundRecipe won{
      "DB_won",
      {bell(0.00f, 0.12f, kG5, 0.26f, 10, 2, 1.2f), bell(0.10f, 0.12f, kG5, 0.26f, 10, 2, 1.2f),
       bell(0.20f, 0.16f, kC6, 0.28f, 8, 2, 1.2f), bell(0.32f, 1.20f, kE6, 0.28f, 2.2f, 2, 1.4f),
       bell(0.32f, 1.20f, kG6, 0.16f, 2.4f, 2, 1.0f),
       bell(0.32f, 1.20f, kC7, 0.10f, 2.6f, 3.5f, 0.8f),
       tone(0.32f, 1.20f, kC5, Wave::Triangle, 0.12f, 0.10f, 1.8f),
       tone(0.32f, 1.20f, kC4, Wave::Sine, 0.16f, 0.03f, 2.5f)},
      0.9f};
  sparkle(won, 0.40f, {kE7, kG7, kC7 * 2, kG7}, 0.08f, 0.05f);
  r.push_back(won);

  // The shot's knock is most of what a game sounds: it and the clicks sit
  // well under the merges, and what pays stands over them.
  for (SoundRecipe& cue : r) {
    // Cues are matched by their literal names, so one renamed above but not here would quietly
    // fall back to level 0.
    if (cue.cue == "bip0" || cue.cue == "click") cue.level = kUnderMerges;
    if (cue.cue == "coins" || cue.cue == "newMaxOcta" || cue.cue == "AddedEliminated" ||
        cue.cue == "DB_won")
      cue.level = kOverMerges;
  }
  return r;
}

}  // namespace

const std::vector<SoundRecipe>& sound_recipes() {
  // A local static is initialised once, even with several threads calling, and lives until the
  // program exits, so references and pointers into the table stay good.
  static const std::vector<SoundRecipe> recipes = make_recipes();
  return recipes;
}

double recipe_length(const SoundRecipe& recipe) {
  double end = 0;
  // Voices are not sorted by their ends, so all are checked: "DB_won" ends at 0.32 + 1.20 = 1.52
  // s, or 1.677 s with its room.
  for (const Voice& v : recipe.voices) end = std::max(end, static_cast<double>(v.start + v.length));
  // The last reflection stands for the longest delay, which holds only while kRoomReflections is
  // listed in rising order of delay.
  if (recipe.room > 0) end += kRoomReflections.back().delay;
  return end;
}

const SoundRecipe* find_sound_recipe(std::string_view cue) {
  for (const SoundRecipe& r : sound_recipes()) {
    // The pointer leads into the shared table, so the caller must not free it.
    if (r.cue == cue) return &r;
  }
  return nullptr;
}

}  // namespace platform
