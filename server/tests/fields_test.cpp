// Display names as stored and their refusals; scores within their range.
#include "server/fields.h"

#include <gtest/gtest.h>

namespace server {
namespace {

std::string repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(DisplayNames, AreStoredInNfcAndRefusedWithTheirFault) {
  struct Case {
    std::string name;
    // The name as stored when accepted, else a word of the refusal's reason.
    std::string stored;
    std::string fault = "";
  };
  const std::vector<Case> cases = {
      {"A", "A"},
      {"Ann Lee", "Ann Lee"},
      {std::string(24, 'a'), std::string(24, 'a')},
      {repeated("é", 24), repeated("é", 24)},
      {repeated("\U0001F3B2", 24), repeated("\U0001F3B2", 24)},
      {"Ann\xC2\xA0Lee", "Ann\xC2\xA0Lee"},  // a no-break space
      // Composed: an e and its combining acute are one character.
      {"Rene\xCC\x81", "Ren\xC3\xA9"},
      {repeated("e\xCC\x81", 24), repeated("é", 24)},
      {"\xE1\x84\x80\xE1\x85\xA1", "\xEA\xB0\x80"},  // Hangul jamo into one syllable
      // A joined emoji family and a flag count as one each.
      {repeated("\U0001F468\u200D\U0001F469\u200D\U0001F467", 24),
       repeated("\U0001F468\u200D\U0001F469\u200D\U0001F467", 24)},
      {repeated("\U0001F1EB\U0001F1F7", 24), repeated("\U0001F1EB\U0001F1F7", 24)},
      {"a\u200Db", "a\u200Db"},  // zero widths inside a visible name
      {std::string(25, 'a'), "", "1 to 24"},
      {"", "", "1 to 24"},
      {repeated("é", 25), "", "1 to 24"},
      {std::string(23, 'a') + "\U0001F3B2\U0001F3B2", "", "1 to 24"},
      {"a" + repeated("\xCC\xB6", 8), "a" + repeated("\xCC\xB6", 8)},  // struck through
      {"a" + repeated("\xCC\xB6", 9), "", "marks"},
      {repeated("a\xCC\x81\xCC\x82", 24), repeated("\xC3\xA1\xCC\x82", 24)},
      {" ", "", "visible"},
      {"   ", "", "visible"},
      {"\u200B", "", "visible"},
      {"\u200B\u200C\u200D\u2060", "", "visible"},
      {"\u3164\u3164", "", "visible"},  // Hangul fillers
      {"\xCC\x81", "", "visible"},      // a lone combining mark
      {"\u3000", "", "visible"},        // an ideographic space
      {"Ann\tLee", "", "control"},
      {"Ann\nLee", "", "control"},
      {"Ann\x7F", "", "control"},
      {"Ann\xC2\x85", "", "control"},  // U+0085, a C1 control
      {std::string("A\0B", 3), "", "control"},
      {"\uFEFFAnn", "", "byte-order mark"},
      {"Ann\uFEFF", "", "byte-order mark"},
      {"Ann\u2028Lee", "", "line or paragraph"},
      {"Ann\u2029", "", "line or paragraph"},
      {"\u202EnnA", "", "bidirectional"},  // right-to-left override
      {"A\u202Ab\u202C", "", "bidirectional"},
      {"A\u202Bb", "", "bidirectional"},
      {"A\u202Db", "", "bidirectional"},
      {"A\u2066b\u2069", "", "bidirectional"},
      {"A\u2067b", "", "bidirectional"},
      {"A\u2068b", "", "bidirectional"},
      {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},  // Hebrew itself
      {"\xC0\xAF", "", "UTF-8"},                                                 // overlong '/'
      {"\xE0\x80\xAF", "", "UTF-8"},                                             // overlong '/'
      {"\xED\xA0\x80", "", "UTF-8"},                                             // a surrogate
      {"\xF4\x90\x80\x80", "", "UTF-8"},                                         // past U+10FFFF
      {"\xE2\x82", "", "UTF-8"},                                                 // cut short
      {"\x80", "", "UTF-8"},                  // a lone continuation byte
      {"\xF8\x88\x80\x80\x80", "", "UTF-8"},  // a five-byte form
  };
  for (const Case& c : cases) {
    const auto result = display_name_of(c.name);
    if (c.fault.empty()) {
      const auto* stored = std::get_if<std::string>(&result);
      ASSERT_NE(stored, nullptr) << c.name << ": " << std::get<Refusal>(result).error;
      EXPECT_EQ(*stored, c.stored) << c.name;
    } else {
      const auto* refusal = std::get_if<Refusal>(&result);
      ASSERT_NE(refusal, nullptr) << c.name;
      EXPECT_EQ(refusal->status, 422) << c.name;
      EXPECT_NE(refusal->error.find(c.fault), std::string::npos)
          << c.name << ": " << refusal->error;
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
