/*
 * Renders the sound cues from their recipes and measures the samples, so that a changed recipe
 * cannot quietly spoil the set. Simple measures cover length, peak, ending and pitch; loudness is
 * compared in decibels against a common reference, and a spectral print tells whether two cues
 * sound alike. The helpers assume kRate, so a cue rendered at another rate is only checked for its
 * length.
 */
#include "platform/sound_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/sound.h"
#include "platform/sound_recipes.h"

namespace {

constexpr int kRate = 44100;

std::vector<float> render(std::string_view cue, int rate = kRate) {
  const platform::SoundRecipe* r = platform::find_sound_recipe(cue);
  // An unknown cue fails the test here, and the empty result below keeps the null recipe from
  // being read.
  EXPECT_NE(r, nullptr) << cue;
  return r == nullptr ? std::vector<float>{} : platform::synthesize(*r, rate);
}

// Rising zero crossings per second over the first `seconds`: the pitch of a plain tone.
double pitch(const std::vector<float>& s, double seconds) {
  // A sound shorter than the window is measured over its own length.
  const auto n = std::min(s.size(), static_cast<std::size_t>(seconds * kRate));
  int crossings = 0;
  for (std::size_t i = 1; i < n; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
  }
  // In a window of 0.08 s, 40 crossings give 500 Hz, and one crossing more or less shifts the
  // result by 12.5 Hz.
  return crossings / (static_cast<double>(n) / kRate);
}

std::vector<float> sine(double freq, double amplitude, double seconds) {
  std::vector<float> s(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<float>(amplitude * std::sin(2 * 3.14159265358979 * freq * i / kRate));
  return s;
}

// What a cue sounds like over time: in each quarter of it, the strength of
// every semitone from A1 to A8 (Goertzel over a Hann window), the whole
// scaled to unit length.
std::vector<double> sound_print(const std::vector<float>& s) {
  constexpr int kQuarters = 4;
  constexpr int kSemitones = 84;
  std::vector<double> print;
  // Quarters follow the cue's own length, so a short and a long cue yield prints of the same 4 *
  // 84 values; up to three samples left over at the end are dropped.
  const std::size_t n = s.size() / kQuarters;
  for (int q = 0; q < kQuarters; ++q) {
    for (int k = 0; k < kSemitones; ++k) {
      // The semitone's frequency as an angle per sample: k = 0 is 55 Hz, k = 12 is 110 Hz.
      const double w = 2 * 3.14159265358979 * 55.0 * std::pow(2.0, k / 12.0) / kRate;
      double s1 = 0;
      double s2 = 0;
      for (std::size_t i = 0; i < n; ++i) {
        // The window fades each quarter in and out, so its cut edges do not smear strength over
        // the other semitones.
        const double hann = 0.5 - 0.5 * std::cos(2 * 3.14159265358979 * i / n);
        const double s0 = hann * s[q * n + i] + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
      }
      // The magnitude comes from the last two filter states alone. Rounding can push the sum
      // slightly below zero, where the root would give NaN.
      print.push_back(std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2)));
    }
  }
  // Unit length takes the overall level out, so a quieter copy of a cue still counts as the same
  // sound. It needs a cue that is not silent.
  double length = 0;
  for (double v : print) length += v * v;
  for (double& v : print) v /= std::sqrt(length);
  return print;
}

}  // namespace

TEST(SoundSynth, EveryCueHasItsOwnAudibleCleanlyEndingSound) {
  // Must stop the test on a mismatch, because the loop indexes both tables with the same i.
  ASSERT_EQ(platform::sound_recipes().size(), platform::kSoundCues.size());
  std::vector<std::vector<float>> rendered;
  for (std::size_t i = 0; i < platform::kSoundCues.size(); ++i) {
    const std::string_view cue = platform::kSoundCues[i];
    SCOPED_TRACE(std::string(cue));
    EXPECT_EQ(platform::sound_recipes()[i].cue, cue);
    const std::vector<float> s = render(cue);
    const double seconds = static_cast<double>(s.size()) / kRate;
    EXPECT_GE(seconds, 0.02);
    EXPECT_LE(seconds, 3.0);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.1f);
    // Below full scale, so cues playing together seldom clip.
    EXPECT_LT(peak, 0.95f);
    // The last millisecond is near silence: no click at the end.
    for (std::size_t k = s.size() - kRate / 1000; k < s.size(); ++k) {
      ASSERT_LT(std::abs(s[k]), 0.02f) << "sample " << k;
    }
    // Only earlier cues are in the list, so each pair is compared once, sample for sample.
    for (const auto& other : rendered) EXPECT_NE(other, s);
    rendered.push_back(s);
  }
}

TEST(SoundSynth, TheSuspenseIsLongTheOthersShort) {
  const double tension = render("DB_tension").size() / static_cast<double>(kRate);
  EXPECT_GE(tension, 2.0);
  EXPECT_LE(tension, 3.0);
  for (const char* quick : {"bip0", "click", "bip1", "bip6", "swap_zoomin", "swap_zoomout"}) {
    EXPECT_LE(render(quick).size(), static_cast<std::size_t>(0.3 * kRate)) << quick;
  }
}

TEST(SoundSynth, MergeSoundsRiseInPitch) {
  double previous = 0;
  for (const char* cue : {"bip1", "bip2", "bip3", "bip4", "bip5", "bip6"}) {
    // Just the first 0.08 s counts, where crossings stand for the pitch.
    const double p = pitch(render(cue), 0.08);
    // Each step must be more than 5 percent up: after 500 Hz the next cue needs over 525 Hz. The
    // first only has to be above zero.
    EXPECT_GT(p, previous * 1.05) << cue;
    previous = p;
  }
}

TEST(SoundSynth, RenderingIsRepeatableAndFollowsTheRate) {
  EXPECT_EQ(render("hammer_explosion"), render("hammer_explosion"));
  // Sample counts differ between the rates, so the lengths are compared in seconds.
  const double a = render("launch", 22050).size() / 22050.0;
  const double b = render("launch", 48000).size() / 48000.0;
  EXPECT_NEAR(a, b, 0.001);
  EXPECT_TRUE(platform::synthesize(*platform::find_sound_recipe("launch"), 0).empty());
  EXPECT_EQ(platform::find_sound_recipe("no such cue"), nullptr);
}

TEST(SoundSynth, Pcm16CopiesEachSampleToEveryChannelAndClamps) {
  const std::vector<float> mono = {-1.5f, 0.0f, 0.5f, 2.0f};
  std::vector<std::int16_t> pcm(8);
  platform::to_pcm16(mono.data(), mono.size(), 2, pcm.data());
  // Values beyond full scale are held at plus or minus 32767, and the rest is rounded: 0.5 * 32767
  // = 16383.5 becomes 16384. Each sample appears twice in a row, once per channel.
  const std::vector<std::int16_t> expected = {-32767, -32767, 0, 0, 16384, 16384, 32767, 32767};
  EXPECT_EQ(pcm, expected);
  const float quarter = 0.25f;
  std::int16_t one = 0;
  platform::to_pcm16(&quarter, 1, 1, &one);
  EXPECT_EQ(one, 8192);
}

double decibels(std::string_view cue) {
  // 0 dB is the reference loudness; twice the loudness reads about 6 dB, half of it about -6 dB.
  return 20 * std::log10(platform::loudness(render(cue), kRate) / platform::kCueLoudness);
}

TEST(SoundSynth, EveryCueSitsAtItsLevelAndNeverClips) {
  for (std::string_view cue : platform::kSoundCues) {
    SCOPED_TRACE(std::string(cue));
    const std::vector<float> s = render(cue);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, 0.9f);
    // A recipe's level is in decibels on this same scale, so the rendered cue has to come out
    // where its recipe says.
    EXPECT_NEAR(decibels(cue), platform::find_sound_recipe(cue)->level, 0.5);
  }
}

// The knock is most of what a game sounds: it sits under the merges by 6 to
// 8 dB, and what pays stands 2 to 3 dB over them.
TEST(SoundSynth, KnocksAndClicksSitUnderTheMergesAndRewardsOverThem) {
  for (std::string_view merge : {"bip1", "bip3", "bip6"}) {
    SCOPED_TRACE(std::string(merge));
    for (std::string_view under : {"bip0", "click"}) {
      const double gap = decibels(merge) - decibels(under);
      // 6 dB under is about half the merge's loudness, 8 dB about two fifths.
      EXPECT_GE(gap, 6) << under;
      EXPECT_LE(gap, 8) << under;
    }
    for (std::string_view over : {"coins", "newMaxOcta", "AddedEliminated", "DB_won"}) {
      const double gap = decibels(over) - decibels(merge);
      EXPECT_GE(gap, 2) << over;
      EXPECT_LE(gap, 3) << over;
    }
  }
}

TEST(SoundSynth, LoudnessIsHeardAsTheEarHearsIt) {
  const double tone = platform::loudness(sine(1000, 0.5, 0.5), kRate);
  // Loudness is linear in amplitude, which the 20 * log10 in decibels() relies on.
  EXPECT_NEAR(platform::loudness(sine(1000, 0.25, 0.5), kRate), tone / 2, tone * 0.01);
  // Deep bass counts for little, the upper middle a little more.
  EXPECT_LT(platform::loudness(sine(40, 0.5, 0.5), kRate), tone * 0.3);
  EXPECT_GT(platform::loudness(sine(3000, 0.5, 0.5), kRate), tone * 1.2);
  // A blip of 20 ms is softer than the same tone held.
  EXPECT_LT(platform::loudness(sine(1000, 0.5, 0.02), kRate), tone * 0.6);
  EXPECT_EQ(platform::loudness({}, kRate), 0);
}

TEST(SoundSynth, NoTwoCuesSoundAlike) {
  std::vector<std::vector<double>> prints;
  for (std::string_view cue : platform::kSoundCues) prints.push_back(sound_print(render(cue)));
  for (std::size_t a = 0; a < prints.size(); ++a) {
    for (std::size_t b = a + 1; b < prints.size(); ++b) {
      double likeness = 0;
      // Both prints have unit length and no negative entries, so this sum runs from 0, nothing in
      // common, to 1, the same spectrum over time.
      for (std::size_t i = 0; i < prints[a].size(); ++i) likeness += prints[a][i] * prints[b][i];
      EXPECT_LT(likeness, 0.9) << platform::kSoundCues[a] << " and " << platform::kSoundCues[b];
    }
  }
}
