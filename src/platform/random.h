#pragma once

namespace platform {

class Random {
 public:
  virtual ~Random() = default;
  // A uniform index in [0, n); n is at least 1.
  virtual int pick(int n) = 0;
};

}  // namespace platform
