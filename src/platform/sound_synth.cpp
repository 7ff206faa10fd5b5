#include "platform/sound_synth.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Every voice fades out over its last few milliseconds so it ends without a click.
constexpr double kRelease = 0.012;

class NoiseSource {
 public:
  // Uniform in [-1, 1], from a small fixed-seed generator.
  double next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / 8388607.5 - 1.0;
  }

 private:
  std::uint32_t state_ = 0x2545f491u;
};

double shape(Wave wave, double phase) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(phase);
    case Wave::Triangle:
      return 2.0 / 3.14159265358979 * std::asin(std::sin(phase));
    case Wave::Square:
      // Rounded edges: bright without the harshness of a hard square.
      return std::tanh(3.0 * std::sin(phase)) / std::tanh(3.0);
    case Wave::Noise:
      break;
  }
  return 0;
}

double envelope(const Voice& v, double t) {
  double e = v.attack > 0 && t < v.attack ? t / v.attack : 1.0;
  if (t > v.attack) e *= std::exp(-v.decay * (t - v.attack));
  const double left = v.length - t;
  if (left < kRelease) e *= std::max(left, 0.0) / kRelease;
  return e;
}

// Exponential glides sound even to the ear, whatever the interval.
double frequency(const Voice& v, double t) {
  if (v.freq <= 0 || v.freq_end <= 0 || v.length <= 0) return std::max<double>(v.freq, 0);
  return v.freq * std::pow(static_cast<double>(v.freq_end) / v.freq, t / v.length);
}

void add_voice(const Voice& v, int rate, std::vector<float>& out, NoiseSource& noise) {
  const auto first = static_cast<std::size_t>(std::lround(v.start * rate));
  const auto count = static_cast<std::size_t>(std::lround(v.length * rate));
  double phase = 0;
  double low = 0;
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double f = frequency(v, t);
    double sample = 0;
    if (v.wave == Wave::Noise) {
      // One-pole low-pass; the cutoff glides like a tone's pitch.
      low += (1.0 - std::exp(-kTwoPi * f / rate)) * (noise.next() - low);
      sample = low;
    } else {
      sample = shape(v.wave, phase);
      phase = std::fmod(phase + kTwoPi * f / rate, kTwoPi);
    }
    out[first + i] += static_cast<float>(sample * v.volume * envelope(v, t));
  }
}

}  // namespace

std::vector<float> synthesize(const SoundRecipe& recipe, int sample_rate) {
  if (sample_rate <= 0) return {};
  double end = 0;
  for (const Voice& v : recipe.voices) end = std::max(end, static_cast<double>(v.start + v.length));
  std::vector<float> out(static_cast<std::size_t>(std::ceil(end * sample_rate)), 0.0f);
  NoiseSource noise;
  for (const Voice& v : recipe.voices) add_voice(v, sample_rate, out, noise);
  for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
  return out;
}

std::vector<std::int16_t> to_pcm16(const std::vector<float>& mono, int channels) {
  const auto n = static_cast<std::size_t>(std::max(channels, 1));
  std::vector<std::int16_t> out;
  out.reserve(mono.size() * n);
  for (float s : mono) {
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    out.insert(out.end(), n, v);
  }
  return out;
}

}  // namespace platform
