/*
 * Turns a sound recipe into mono samples, measures how loud a sound seems and packs samples as
 * 16-bit PCM. Voices are summed into one dry buffer, echoes are mixed into a copy of it, and a
 * single gain then sets the loudness of the whole. All noise voices draw in turn from one
 * generator, so their order in the recipe is part of the result. Filter and phase start afresh for
 * each voice.
 */
#include "platform/sound_synth.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = 2 * kPi;
// The loudest a cue's sample may be, so cues never clip alone.
constexpr double kCeiling = 0.9;
constexpr double kWindow = 0.1;

class NoiseSource {
 public:
  // Uniform in [-1, 1], from a small fixed-seed generator.
  double next() {
    // The state wraps modulo 2^32. Its low 8 bits, the least random, are dropped; the 24 left run
    // from 0 to 16777215, which the division maps to 0 to 2 and the subtraction to [-1, 1].
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / 8388607.5 - 1.0;
  }

 private:
  std::uint32_t state_ = 0x2545f491u;
};

// A state-variable filter (trapezoidal form): stable for any cutoff below
// half the rate, even while the cutoff glides.
class Filter {
 public:
  struct Out {
    double low;
    double band;
  };
  // Call it once per sample and in order, as each call moves the two stored states on. The cap at
  // 0.45 of the rate keeps the tangent finite, since it blows up at half the rate. More resonance
  // means less damping k and a narrower band.
  Out step(double in, double cutoff, double resonance, int rate) {
    const double g = std::tan(kPi * std::min(cutoff, 0.45 * rate) / rate);
    const double k = 1 / resonance;
    const double a1 = 1 / (1 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = in - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {v2, v1};
  }

 private:
  double ic1_ = 0;
  double ic2_ = 0;
};

double tone(Wave wave, double phase) {
  switch (wave) {
    case Wave::Triangle:
      // asin undoes sin only within a quarter turn of zero and folds the phase back beyond it,
      // which gives straight slopes.
      return 2.0 / kPi * std::asin(std::sin(phase));
    case Wave::Square:
      // Rounded edges: bright without the harshness of a hard square.
      return std::tanh(2.5 * std::sin(phase)) / std::tanh(2.5);
    default:
      return std::sin(phase);
  }
}

double envelope(const Voice& v, double t) {
  // The attack rises along a quarter sine: no corner where it meets the decay.
  double e = v.attack > 0 && t < v.attack ? std::sin(kPi / 2 * t / v.attack) : 1.0;
  if (t > v.attack) e *= std::exp(-v.decay * (t - v.attack));
  const double release = std::clamp(static_cast<double>(v.release), 0.004, v.length / 2.0);
  const double left = v.length - t;
  if (left < release) {
    // Squaring eases the fall into silence: halfway through the release the factor is 0.25. The
    // max stops it from rising again past the voice's end.
    const double x = std::max(left, 0.0) / release;
    e *= x * x;
  }
  return e;
}

// Exponential glides sound even to the ear, whatever the interval.
double frequency(const Voice& v, double t) {
  if (v.freq <= 0 || v.freq_end <= 0 || v.length <= 0) return std::max<double>(v.freq, 0);
  // Equal times give equal ratios: from 200 to 800 Hz the halfway pitch is 200 * 4^0.5 = 400.
  return v.freq * std::pow(static_cast<double>(v.freq_end) / v.freq, t / v.length);
}

void add_voice(const Voice& v, int rate, std::vector<double>& out, NoiseSource& noise) {
  const auto first = static_cast<std::size_t>(std::lround(v.start * rate));
  const auto count = static_cast<std::size_t>(std::lround(v.length * rate));
  double phase = 0;
  double mod_phase = 0;
  Filter filter;
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double f = frequency(v, t);
    double sample = 0;
    switch (v.wave) {
      // For the two noise waves the gliding pitch is the filter's cutoff, not an oscillator's.
      case Wave::Noise:
        sample = filter.step(noise.next(), f, 0.7, rate).low;
        break;
      case Wave::Air:
        // Band-passed noise is quieter than its input: brought back up to the tone's level.
        sample = 2.2 * filter.step(noise.next(), f, 2.0, rate).band;
        break;
      case Wave::Bell: {
        // The modulation fades at its own rate, so the timbre goes from bright to plain
        // independently of the volume.
        const double depth = v.index * std::exp(-v.index_decay * t);
        sample = std::sin(phase + depth * std::sin(mod_phase));
        mod_phase = std::fmod(mod_phase + kTwoPi * f * v.ratio / rate, kTwoPi);
        break;
      }
      default:
        sample = tone(v.wave, phase);
        break;
    }
    // The phase is summed step by step because f * t would give a wrong pitch during a glide.
    // Wrapping it at a full turn keeps its precision in long sounds.
    phase = std::fmod(phase + kTwoPi * f / rate, kTwoPi);
    out[first + i] += sample * v.volume * envelope(v, t);
  }
}

// A second-order section (the cookbook's forms), for the loudness weighting.
class Biquad {
 public:
  static Biquad high_pass(double freq, int rate) {
    const double w = kTwoPi * freq / rate;
    const double alpha = std::sin(w) / (2 * 0.7071);
    const double c = std::cos(w);
    return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
  }
  static Biquad high_shelf(double freq, double gain_db, int rate) {
    const double a = std::pow(10.0, gain_db / 40);
    const double w = kTwoPi * freq / rate;
    const double c = std::cos(w);
    const double alpha = std::sin(w) / 2 * std::sqrt(2.0);
    const double root = 2 * std::sqrt(a) * alpha;
    return {a * ((a + 1) + (a - 1) * c + root), -2 * a * ((a - 1) + (a + 1) * c),
            a * ((a + 1) + (a - 1) * c - root), (a + 1) - (a - 1) * c + root,
            2 * ((a - 1) - (a + 1) * c),        (a + 1) - (a - 1) * c - root};
  }
  double step(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
      : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}
  double b0_, b1_, b2_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

template <class Samples>
double weighted_loudness(const Samples& samples, int rate) {
  if (rate <= 0 || samples.empty()) return 0;
  Biquad rumble = Biquad::high_pass(100, rate);
  Biquad presence = Biquad::high_shelf(1500, 4, rate);
  const auto window = static_cast<std::size_t>(kWindow * rate);
  // Squares of the weighted signal, then the loudest window's mean, the
  // window sliding over a tail of silence too.
  std::vector<double> squares(samples.size() + window, 0.0);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double w = presence.step(rumble.step(samples[i]));
    squares[i] = w * w;
  }
  double sum = 0;
  double loudest = 0;
  for (std::size_t i = 0; i < squares.size(); ++i) {
    sum += squares[i];
    if (i >= window) sum -= squares[i - window];
    loudest = std::max(loudest, sum);
  }
  // The divisor is the full window even for shorter sounds, so a steady tone of 0.05 s reads about
  // 0.71 of what it would at 0.1 s.
  return std::sqrt(std::max(loudest, 0.0) / static_cast<double>(window));
}

}  // namespace

std::vector<float> synthesize(const SoundRecipe& recipe, int sample_rate) {
  if (sample_rate <= 0) return {};
  std::vector<double> dry(static_cast<std::size_t>(std::ceil(recipe_length(recipe) * sample_rate)),
                          0.0);
  NoiseSource noise;
  for (const Voice& v : recipe.voices) add_voice(v, sample_rate, dry, noise);
  // Echoes read from dry and write to wet, so no echo is fed into another.
  std::vector<double> wet = dry;
  if (recipe.room > 0) {
    for (const Reflection& r : kRoomReflections) {
      const auto delay = static_cast<std::size_t>(std::lround(r.delay * sample_rate));
      for (std::size_t i = delay; i < wet.size(); ++i)
        wet[i] += recipe.room * r.gain * dry[i - delay];
    }
  }
  const double level = weighted_loudness(wet, sample_rate);
  double peak = 0;
  for (double s : wet) peak = std::max(peak, std::abs(s));
  const double wanted = kCueLoudness * std::pow(10.0, recipe.level / 20.0);
  // The ceiling wins over the loudness: with wanted 0.15, level 0.05 and peak 0.5, the gain is 1.8
  // and not 3. Silence gets 0, which also avoids dividing by zero.
  const double gain = level > 0 ? std::min(wanted / level, kCeiling / peak) : 0.0;
  std::vector<float> out(wet.size());
  for (std::size_t i = 0; i < wet.size(); ++i) out[i] = static_cast<float>(wet[i] * gain);
  return out;
}

double loudness(const std::vector<float>& samples, int sample_rate) {
  return weighted_loudness(samples, sample_rate);
}

void to_pcm16(const float* mono, std::size_t frames, int channels, std::int16_t* out) {
  const auto n = static_cast<std::size_t>(std::max(channels, 1));
  for (std::size_t i = 0; i < frames; ++i) {
    // Scaling by 32767 lets 1.0 fit in 16 bits; the lowest value is then -32767.
    const auto v =
        static_cast<std::int16_t>(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32767.0f));
    std::fill(out + i * n, out + (i + 1) * n, v);
  }
}

}  // namespace platform
