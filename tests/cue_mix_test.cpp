/*
 * Drives the cue mixer without a sound device, by rendering samples into vectors and reading them
 * back. The loudness test plays the game's synthesized cues through buffers of the device's size
 * and looks at the peak. The timing and voice tests use cues of one or four hand-written samples,
 * so that each output value tells which cue sounded and how far it had got.
 */
#include "platform/cue_mix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "platform/sound_recipes.h"
#include "platform/sound_synth.h"

namespace {

constexpr int kRate = 44100;
constexpr std::size_t kBuffer = 1024;  // the window's device buffer

// The mixer knows cues by their position in kSoundCues, the order game_mix fills them in. A name
// not in the list gives the list's size, one past the last cue.
std::size_t index_of(std::string_view cue) {
  return static_cast<std::size_t>(
      std::find(platform::kSoundCues.begin(), platform::kSoundCues.end(), cue) -
      platform::kSoundCues.begin());
}

platform::CueMix game_mix() {
  platform::CueMix mix(platform::kSoundCues.size(), kRate);
  for (std::size_t i = 0; i < platform::kSoundCues.size(); ++i)
    mix.set_samples(
        i, platform::synthesize(*platform::find_sound_recipe(platform::kSoundCues[i]), kRate));
  return mix;
}

// Renders `seconds` in device buffers, playing each cue at its time.
std::vector<float> play(platform::CueMix& mix,
                        const std::vector<std::pair<double, std::string>>& cues, double seconds) {
  // Cues must be sorted by time, since the scan stops at the first one not yet due. They start on
  // buffer edges, about 23 ms apart: a cue at 0.02 s is played before the second buffer. The
  // output is whole buffers, so it can run a little over the asked length.
  std::vector<float> out;
  std::vector<float> buffer(kBuffer);
  std::size_t next = 0;
  while (out.size() < static_cast<std::size_t>(seconds * kRate)) {
    const double now = static_cast<double>(out.size()) / kRate;
    for (; next < cues.size() && cues[next].first <= now; ++next)
      mix.play(index_of(cues[next].second));
    mix.render(buffer.data(), buffer.size());
    out.insert(out.end(), buffer.begin(), buffer.end());
  }
  return out;
}

float peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::abs(v));
  return p;
}

TEST(CueMix, NoChainNorBurstOfMergesReachesTheCeiling) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, std::string>> cues;
  };
  std::vector<std::pair<double, std::string>> chain = {{0, "bip0"}};
  // The merges fall at 0.30 s, 0.76 s and so on to 2.60 s, well inside the 3.5 s rendered.
  for (int i = 1; i <= 6; ++i) chain.emplace_back(0.30 + 0.46 * (i - 1), "bip" + std::to_string(i));
  std::vector<std::pair<double, std::string>> everything;
  for (std::string_view cue : platform::kSoundCues) everything.emplace_back(0.1, std::string(cue));
  for (const Case& c :
       {Case{"a six-chain", chain},
        Case{"four merges in one frame", {{0, "bip1"}, {0, "bip2"}, {0, "bip3"}, {0, "bip4"}}},
        Case{"a pass's merges with the pay", {{0, "bip5"}, {0, "bip6"}, {0.02, "coins"}}},
        Case{"every cue at once", everything}}) {
    SCOPED_TRACE(c.what);
    platform::CueMix mix = game_mix();
    const std::vector<float> out = play(mix, c.cues, 3.5);
    // A silent mix would pass the ceiling check, so some sound is required first.
    EXPECT_GT(peak(out), 0.1f);
    EXPECT_LE(peak(out), platform::CueMix::kCeiling + 1e-6f);
  }
}

// Clicks: each cue is one sample, so where it lands in the mix is its start.
TEST(CueMix, CuesOfOneFrameStartApartAndTheLastOnesFold) {
  platform::CueMix mix(8, kRate);
  // The levels differ, 0.1 to 0.8, so a sample's value names its cue.
  for (std::size_t i = 0; i < 8; ++i) mix.set_samples(i, {0.1f * static_cast<float>(i + 1)});
  for (std::size_t i = 0; i < 8; ++i) mix.play(i);
  std::vector<float> out(kRate / 2);
  mix.render(out.data(), out.size());
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < out.size(); ++i)
    if (out[i] != 0) starts.push_back(i);
  // The first cue waits for nothing, hence the one added to the number of spacings that fit in the
  // longest wait.
  const auto waits =
      static_cast<std::size_t>(platform::CueMix::kLongestWait / platform::CueMix::kSpacing) + 1;
  ASSERT_EQ(starts.size(), waits);
  for (std::size_t i = 1; i < starts.size(); ++i) {
    EXPECT_GE(starts[i] - starts[i - 1], static_cast<std::size_t>(0.030 * kRate));
    // The last start is held to its own cue's level too, so a folded cue must not add to it.
    EXPECT_FLOAT_EQ(out[starts[i]], 0.1f * static_cast<float>(i + 1));
  }
  // A cue a while later starts at once.
  mix.play(7);
  // The half second already rendered has used up the earlier waits, so cue 7 must sound in the
  // very first sample.
  std::vector<float> later(4);
  mix.render(later.data(), later.size());
  EXPECT_FLOAT_EQ(later[0], 0.8f);
}

TEST(CueMix, AVoiceStartsAfreshStopsAndWaitsOutAPause) {
  platform::CueMix mix(1, kRate);
  mix.set_samples(0, {0.1f, 0.2f, 0.3f, 0.4f});
  std::vector<float> out(2);
  mix.play(0);
  EXPECT_TRUE(mix.playing(0));
  mix.render(out.data(), 2);
  EXPECT_EQ(out, (std::vector<float>{0.1f, 0.2f}));
  // The pause comes halfway through the four samples. The voice must keep its place, giving
  // silence now and samples three and four afterwards.
  mix.set_paused(true);
  mix.render(out.data(), 2);
  EXPECT_EQ(out, (std::vector<float>{0, 0}));
  mix.set_paused(false);
  mix.render(out.data(), 2);
  EXPECT_EQ(out, (std::vector<float>{0.3f, 0.4f}));
  EXPECT_FALSE(mix.playing(0));
  mix.play(0);
  // Stopping before any render must leave nothing of the restarted cue to hear.
  mix.stop(0);
  mix.render(out.data(), 2);
  EXPECT_EQ(out, (std::vector<float>{0, 0}));
  // Unknown cues and cues not made yet play nothing.
  mix.play(5);
  // This mixer has a voice but no samples were set for it, so play must not mark it as playing.
  platform::CueMix empty(1, kRate);
  empty.play(0);
  EXPECT_FALSE(empty.playing(0));
}

}  // namespace
