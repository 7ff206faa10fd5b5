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
  EXPECT_NE(r, nullptr) << cue;
  return r == nullptr ? std::vector<float>{} : platform::synthesize(*r, rate);
}

// Rising zero crossings per second over the first `seconds`: the pitch of a plain tone.
double pitch(const std::vector<float>& s, double seconds) {
  const auto n = std::min(s.size(), static_cast<std::size_t>(seconds * kRate));
  int crossings = 0;
  for (std::size_t i = 1; i < n; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
  }
  return crossings / (static_cast<double>(n) / kRate);
}

}  // namespace

TEST(SoundSynth, EveryCueHasItsOwnAudibleCleanlyEndingSound) {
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
    const double p = pitch(render(cue), 0.08);
    EXPECT_GT(p, previous * 1.05) << cue;
    previous = p;
  }
}

TEST(SoundSynth, RenderingIsRepeatableAndFollowsTheRate) {
  EXPECT_EQ(render("hammer_explosion"), render("hammer_explosion"));
  const double a = render("launch", 22050).size() / 22050.0;
  const double b = render("launch", 48000).size() / 48000.0;
  EXPECT_NEAR(a, b, 0.001);
  EXPECT_TRUE(platform::synthesize(*platform::find_sound_recipe("launch"), 0).empty());
  EXPECT_EQ(platform::find_sound_recipe("no such cue"), nullptr);
}

TEST(SoundSynth, Pcm16CopiesEachSampleToEveryChannelAndClamps) {
  const std::vector<std::int16_t> pcm = platform::to_pcm16({-1.5f, 0.0f, 0.5f, 2.0f}, 2);
  const std::vector<std::int16_t> expected = {-32767, -32767, 0, 0, 16384, 16384, 32767, 32767};
  EXPECT_EQ(pcm, expected);
  EXPECT_EQ(platform::to_pcm16({0.25f}, 1), std::vector<std::int16_t>{8192});
}
