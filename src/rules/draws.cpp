#include "rules/draws.h"

namespace rules {

namespace {

// SplitMix64's finaliser: every bit of the counter reaches every bit of the draw.
std::uint64_t mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

int Draws::pick(int n) {
  const std::uint64_t x = mix(seed_ + 0x9e3779b97f4a7c15ULL * ++drawn_);
  // The high 64 bits of x * n, uniform enough for a handful of choices, in
  // two 32-bit halves so every compiler computes the same.
  const auto m = static_cast<std::uint64_t>(n);
  const std::uint64_t high = (x >> 32) * m + (((x & 0xffffffffULL) * m) >> 32);
  return static_cast<int>(high >> 32);
}

}  // namespace rules
