/*
 * Checks that data::comma_sep puts a dot between groups of three digits over the whole signed
 * 64-bit range.
 */
#include "data/comma_sep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

struct CommaCase {
  std::int64_t n;
  const char* shown;
};

// The minimum has no positive counterpart in 64 bits, so it cannot simply be negated first; -999
// must gain no separator after its sign.
TEST(CommaSep, GroupsDigitsInThreesFromTheRight) {
  const CommaCase cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1.000"},
      {12345, "12.345"},
      {100000, "100.000"},
      {1234567, "1.234.567"},
      {9999999999999, "9.999.999.999.999"},
      {std::numeric_limits<std::int64_t>::max(), "9.223.372.036.854.775.807"},
      {-1234, "-1.234"},
      {-999, "-999"},
      {std::numeric_limits<std::int64_t>::min(), "-9.223.372.036.854.775.808"},
  };
  for (const CommaCase& c : cases) EXPECT_EQ(data::comma_sep(c.n), c.shown) << c.n;
}

}  // namespace
