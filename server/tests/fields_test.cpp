// Display names: 1 to 24 code points of well-formed UTF-8, no control character.
#include "server/fields.h"

#include <gtest/gtest.h>

namespace server {
namespace {

TEST(DisplayNames, CountCodePointsAndRefuseWhatIsNotText) {
  struct Case {
    std::string name;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"A", true},
      {std::string(24, 'a'), true},
      {std::string(25, 'a'), false},
      {"", false},
      {[] {
         std::string s;
         for (int i = 0; i < 24; ++i) s += "é";
         return s;
       }(),
       true},
      {[] {
         std::string s;
         for (int i = 0; i < 24; ++i) s += "\U0001F3B2";
         return s;
       }(),
       true},
      {std::string(23, 'a') + "\U0001F3B2\U0001F3B2", false},
      {"Ann Lee", true},
      {"Ann\tLee", false},
      {"Ann\x7F", false},
      {"Ann\xC2\x85", false},           // U+0085, a C1 control
      {"Ann\xC2\xA0Lee", true},         // U+00A0, a no-break space
      {"\xC0\xAF", false},              // overlong '/'
      {"\xE0\x80\xAF", false},          // overlong '/'
      {"\xED\xA0\x80", false},          // a surrogate
      {"\xF4\x90\x80\x80", false},      // past U+10FFFF
      {"\xE2\x82", false},              // cut short
      {"\x80", false},                  // a lone continuation byte
      {"\xF8\x88\x80\x80\x80", false},  // a five-byte form
      {std::string("A\0B", 3), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!check_display_name(c.name).has_value(), c.accepted) << c.name;
    if (!c.accepted) {
      EXPECT_EQ(check_display_name(c.name)->status, 422) << c.name;
    }
  }
}

TEST(Scores, RunFromZeroToTheCeiling) {
  EXPECT_FALSE(check_score(0));
  EXPECT_FALSE(check_score(kMaxScore));
  EXPECT_EQ(check_score(kMaxScore + 1)->status, 422);
  EXPECT_EQ(check_score(-1)->status, 422);
}

}  // namespace
}  // namespace server
