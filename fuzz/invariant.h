#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A broken invariant ends the run as a crash does, naming what broke.
inline void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "broken invariant: %s\n", what);
  std::abort();
}

inline bool in(std::int64_t v, std::int64_t lo, std::int64_t hi) {
  return v >= lo && v <= hi;
}
