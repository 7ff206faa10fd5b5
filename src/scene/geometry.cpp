/*
 * Makes colours from six hex digits, where any flaw in the text falls back to white with the
 * caller's alpha, or from another colour by replacing its alpha.
 */
#include "scene/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace scene {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Color Color::hex(const char* rrggbb, std::uint8_t alpha) {
  if (rrggbb == nullptr || std::strlen(rrggbb) != 6) return {255, 255, 255, alpha};
  int v[6];
  for (int i = 0; i < 6; ++i) {
    v[i] = hex_digit(rrggbb[i]);
    if (v[i] < 0) return {255, 255, 255, alpha};
  }
  return {static_cast<std::uint8_t>(v[0] * 16 + v[1]), static_cast<std::uint8_t>(v[2] * 16 + v[3]),
          static_cast<std::uint8_t>(v[4] * 16 + v[5]), alpha};
}

Color Color::with_alpha(float alpha) const {
  Color c = *this;
  // Clamped first so the result fits a byte; 0.5 gives 127.5, which lround takes to 128.
  c.a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
  return c;
}

}  // namespace scene
