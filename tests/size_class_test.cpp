/*
 * Checks the rounding of pixel sizes up to a small set of classes: close to the request, stable
 * when applied again, and few in number.
 */
#include "platform/sdl/size_class.h"

#include <gtest/gtest.h>

#include <set>

using platform::size_class;

TEST(SizeClass, HoldsTheSizeWithinAFifthAndIsItsOwnClass) {
  for (int pixels = 1; pixels <= 2048; ++pixels) {
    const int c = size_class(pixels);
    ASSERT_GE(c, pixels);
    ASSERT_LE(c, pixels * 1.2 + 1) << pixels;
    ASSERT_EQ(size_class(c), c) << pixels;
  }
}

TEST(SizeClass, AGrowthFromNothingTouchesFewSizes) {
  std::set<int> classes;
  for (int pixels = 1; pixels <= 128; ++pixels) classes.insert(size_class(pixels));
  // Every size up to 8, then four an octave.
  EXPECT_EQ(classes.size(), 8u + 4 * 4);
  // Zero and negative sizes fall into the smallest class.
  EXPECT_EQ(size_class(0), 1);
  EXPECT_EQ(size_class(-5), 1);
}
