#pragma once

#include <cstdint>

#include "platform/random.h"

namespace rules {

// The next blocks' draws of one game: the n-th draw depends only on the
// game's seed and n, the same on every machine and in every build, so a
// replay of the game meets the blocks the player met.
class Draws : public platform::Random {
 public:
  explicit Draws(std::uint64_t seed, std::uint64_t drawn = 0) : seed_(seed), drawn_(drawn) {}

  int pick(int n) override;
  std::uint64_t seed() const { return seed_; }
  // How many draws the game has made.
  std::uint64_t drawn() const { return drawn_; }

 private:
  std::uint64_t seed_;
  std::uint64_t drawn_;
};

}  // namespace rules
