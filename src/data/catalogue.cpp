/*
 * Derives the 260 blocks from their ids by arithmetic. The constructor has make_row write each row
 * as text, then parses the numbers and the colour back out into parsed_, so the two tables agree.
 * Index 0 keeps its defaults and answers for ids outside the range.
 */
#include "data/catalogue.h"

namespace data {

namespace {

constexpr std::array<const char*, 30> kPalette{
    "990b52", "06d6a0", "FFBE0B", "00bbf9", "FF006E", "f26419", "e4c1f9", "c08552",
    "ff70a6", "41ead4", "7161ef", "beee62", "725752", "ff00ea", "bfc0c0", "eeef20",
    "a0c4ff", "538d22", "ff1654", "4b5267", "ff8600", "bad4aa", "1b98e0", "bb4430",
    "bf99f2", "ffd166", "ff686b", "e2dcde", "84dcc6", "cb8b15"};

// "2A" alone breaks the palette.
constexpr const char* kTintOfId2 = "9d4edd";

// Id 15 has t = 1 and p = 4: label "16B", multiplier 5, spawn set 5 to 10, and removal 4, the id
// just under that set.
CatalogueRow make_row(int n) {
  const int t = (n - 1) / 10;
  const int p = (n - 1) % 10;
  const std::string letter(1, static_cast<char>('A' + t));
  const std::string face = std::to_string(1 << p);
  // Held at 12, since lower ids would push the spawn set below 2.
  const int m = n > 12 ? n : 12;

  CatalogueRow row;
  row[0] = face + letter;
  row[1] = n == 2 ? kTintOfId2 : kPalette[(n - 1) % 30];
  row[2] = "000000";
  row[3] = letter;
  row[4] = face;
  row[5] = std::to_string(t == 0 ? 1 : 5 * t);
  for (int i = 0; i < 6; ++i) row[6 + i] = std::to_string(m - 10 + i);
  row[12] = std::to_string(n >= 13 ? n - 11 : 0);
  return row;
}

}  // namespace

Catalogue::Catalogue() {
  for (int n = 1; n <= kBlockCount; ++n) {
    rows_[n] = make_row(n);
    const CatalogueRow& row = rows_[n];
    Parsed& parsed = parsed_[n];
    parsed.tint = scene::Color::hex(row[1].c_str());
    parsed.face = std::stoll(row[4]);
    parsed.multiplier = std::stoi(row[5]);
    for (int i = 0; i < 6; ++i) parsed.spawn[i] = std::stoi(row[6 + i]);
    parsed.removal = std::stoi(row[12]);
  }
}

bool Catalogue::is_tier_multiplier(int m) {
  return m == 1 || (m >= 5 && m <= 125 && m % 5 == 0);
}

const Catalogue& Dict_numbers() {
  static const Catalogue catalogue;
  return catalogue;
}

}  // namespace data
