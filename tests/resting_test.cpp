#include "scene/resting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lists of labelled boxes: the same letter is the same item.
scene::DrawList items(const std::string& letters) {
  scene::DrawList out;
  for (char c : letters) {
    scene::DrawItem d;
    d.kind = scene::DrawItem::Kind::Text;
    d.text = std::string(1, c);
    d.rect = {static_cast<float>(c), 0, 10, 10};
    out.push_back(d);
  }
  return out;
}

// Items that come, go or change leave the others at rest, matched to where
// they were; "-" marks an item that is not at rest.
TEST(ItemsAtRest, ItemsThatComeAndGoLeaveTheOthersAtRest) {
  struct Case {
    const char* before;
    const char* after;
    const char* was;  // by item of `after`: its place before, or '-'
  };
  const Case cases[] = {
      {"", "abc", "---"},
      {"abc", "abc", "012"},
      {"abcdef", "abXcdef", "01-2345"},  // one comes in the middle
      {"abcdef", "abdef", "01345"},      // one goes
      {"abcdef", "Xbcdef", "-12345"},    // the first changes
      {"abcdef", "abcdeX", "01234-"},    // the last changes
      {"abcdefgh", "aXcdefYh", "0-2345-7"},
      {"abcdefgh", "bcdXefghZ", "123-4567-"},  // several places at once
      {"abc", "", ""},
      {"aaaa", "aaa", "012"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
    scene::ItemsAtRest rest;
    rest.update(items(c.before));
    const scene::DrawList after = items(c.after);
    rest.update(after);
    std::string was;
    for (std::size_t i = 0; i < after.size(); ++i)
      was += rest.at_rest(i) ? static_cast<char>('0' + rest.was(i)) : '-';
    EXPECT_EQ(was, c.was);
  }
}

// Past the diff's bound the items are still matched by place.
TEST(ItemsAtRest, AWholeNewListIsMatchedByPlace) {
  std::string before;
  std::string after;
  for (int i = 0; i < 120; ++i) {
    before += static_cast<char>('!' + i % 90);
    after += i % 2 == 0 ? before.back() : static_cast<char>(0x7f);
  }
  scene::ItemsAtRest rest;
  rest.update(items(before));
  rest.update(items(after));
  for (std::size_t i = 0; i < after.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rest.was(i), i % 2 == 0 ? i : scene::ItemsAtRest::kNone);
  }
}

}  // namespace
