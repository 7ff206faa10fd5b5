/*
 * Checks the block catalogue from three sides: a few rows written out in full, rules that every
 * row must keep, and ids that have no row. The typed readers are compared with the text columns of
 * the same row, so the literal rows anchor both. Ids run from 1 to kBlockCount in tiers of ten,
 * and most of the arithmetic below rests on that layout.
 */
#include "data/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>

namespace {

using data::Catalogue;
using data::CatalogueRow;
using data::Dict_numbers;

struct TellingRow {
  int id;
  CatalogueRow row;
};

// By index, column 0 is the label, 1 the tint, 3 the tier letter, 4 the face value, 5 the tier
// multiplier, 6 to 11 the spawn set and 12 the removal id.
TEST(Catalogue, TellingRowsHoldAllThirteenColumns) {
  const TellingRow cases[] = {
      {1, {"1A", "990b52", "000000", "A", "1", "1", "2", "3", "4", "5", "6", "7", "0"}},
      {2, {"2A", "9d4edd", "000000", "A", "2", "1", "2", "3", "4", "5", "6", "7", "0"}},
      {10, {"512A", "41ead4", "000000", "A", "512", "1", "2", "3", "4", "5", "6", "7", "0"}},
      {11, {"1B", "7161ef", "000000", "B", "1", "5", "2", "3", "4", "5", "6", "7", "0"}},
      {12, {"2B", "beee62", "000000", "B", "2", "5", "2", "3", "4", "5", "6", "7", "0"}},
      {13, {"4B", "725752", "000000", "B", "4", "5", "3", "4", "5", "6", "7", "8", "2"}},
      {21, {"1C", "ff8600", "000000", "C", "1", "10", "11", "12", "13", "14", "15", "16", "10"}},
      {32, {"2D", "06d6a0", "000000", "D", "2", "15", "22", "23", "24", "25", "26", "27", "21"}},
      {250,
       {"512Y", "41ead4", "000000", "Y", "512", "120", "240", "241", "242", "243", "244", "245",
        "239"}},
      {260,
       {"512Z", "4b5267", "000000", "Z", "512", "125", "250", "251", "252", "253", "254", "255",
        "249"}},
  };
  for (const TellingRow& c : cases) EXPECT_EQ(Dict_numbers().row(c.id), c.row) << "id " << c.id;
}

// The text is parsed here with stoll and stoi, which throw on empty text, so this comparison only
// suits ids that have a row.
TEST(Catalogue, TypedReadersAgreeWithTheTextColumns) {
  const Catalogue& cat = Dict_numbers();
  for (int id = 1; id <= data::kBlockCount; ++id) {
    const CatalogueRow& row = cat.row(id);
    EXPECT_EQ(cat.label(id), row[0]);
    EXPECT_EQ(cat.tint(id), scene::Color::hex(row[1].c_str()));
    EXPECT_EQ(cat.tier_letter(id), row[3]);
    EXPECT_EQ(cat.face_value(id), std::stoll(row[4]));
    EXPECT_EQ(cat.tier_multiplier(id), std::stoi(row[5]));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(cat.spawn_set(id)[i], std::stoi(row[6 + i]));
    EXPECT_EQ(cat.removal_id(id), std::stoi(row[12]));
  }
}

TEST(Catalogue, InvariantsHoldOverEveryRow) {
  const Catalogue& cat = Dict_numbers();
  std::set<std::string> labels;
  for (int id = 1; id <= data::kBlockCount; ++id) {
    labels.insert(cat.label(id));
    const auto& spawn = cat.spawn_set(id);
    EXPECT_EQ(std::count(spawn.begin(), spawn.end(), 1), 0) << "id " << id;
    const int smallest = *std::min_element(spawn.begin(), spawn.end());
    // The guard matters for the first twelve ids: row 12 spawns 2 to 7, so the formula would give
    // 1, yet its removal id is 0. Row 13 spawns 3 to 8 and removes 2.
    if (cat.removal_id(id) != 0) {
      EXPECT_EQ(cat.removal_id(id), smallest - 1) << "id " << id;
    }
    EXPECT_EQ(cat.removal_id(id) == 0, id <= 12) << "id " << id;
    // Face values double within a tier and start over at the next: id 10 gives 512, id 11 gives 1,
    // id 13 gives 1 << 2 = 4.
    EXPECT_EQ(cat.face_value(id), std::int64_t{1} << ((id - 1) % 10));
    EXPECT_EQ(cat.row(id)[2], "000000");
    EXPECT_EQ(cat.tint(id).a, 255);
  }
  EXPECT_EQ(labels.size(), static_cast<std::size_t>(data::kBlockCount));
}

TEST(Catalogue, PaletteRepeatsEveryThreeTiersExceptForId2) {
  const Catalogue& cat = Dict_numbers();
  // Three tiers of ten ids make a step of 30. Id 2 is skipped because its tint differs from that
  // of id 32; both are pinned after the loop.
  for (int id = 1; id + 30 <= data::kBlockCount; ++id) {
    if (id == 2) continue;
    EXPECT_EQ(cat.row(id)[1], cat.row(id + 30)[1]) << "id " << id;
  }
  EXPECT_EQ(cat.row(2)[1], "9d4edd");
  for (int id = 32; id <= data::kBlockCount; id += 30) EXPECT_EQ(cat.row(id)[1], "06d6a0");
}

TEST(Catalogue, TintsParseInEitherLetterCase) {
  const Catalogue& cat = Dict_numbers();
  EXPECT_EQ(cat.row(3)[1], "FFBE0B");
  EXPECT_EQ(cat.tint(3), (scene::Color{255, 190, 11, 255}));
  EXPECT_EQ(scene::Color::hex("ffbe0b"), cat.tint(3));
  EXPECT_EQ(cat.tint(5), (scene::Color{255, 0, 110, 255}));
}

TEST(Catalogue, IdsWithoutARowReadAsAnAbsentBlock) {
  const Catalogue& cat = Dict_numbers();
  // The nearest ids on both sides of the table are tried along with the integer extremes, which
  // must not be used as an index.
  for (int id : {0, -1, 261, 1000, INT_MIN, INT_MAX}) {
    EXPECT_FALSE(Catalogue::is_block(id));
    EXPECT_EQ(cat.label(id), "") << id;
    EXPECT_EQ(cat.tier_letter(id), "") << id;
    EXPECT_EQ(cat.face_value(id), 0) << id;
    EXPECT_EQ(cat.tier_multiplier(id), 0) << id;
    EXPECT_EQ(cat.removal_id(id), 0) << id;
    EXPECT_EQ(cat.tint(id).a, 0) << id;
    // Unlike the other readers, this one does not come back empty or zero: an absent block gets
    // the same six ids as row 1.
    EXPECT_EQ(cat.spawn_set(id), (std::array<int, 6>{2, 3, 4, 5, 6, 7})) << id;
    for (const std::string& text : cat.row(id)) EXPECT_EQ(text, "") << id;
  }
}

TEST(Catalogue, RaiseCheckStopsAtTheLastRow) {
  struct RaiseCase {
    int id;
    int k;
    bool ok;
  };
  // The raised id must still have a row: 258 + 2 = 260 passes and 258 + 3 = 261 does not. A
  // negative step is refused even though 5 - 1 is a row, and 100 + INT_MAX must be refused
  // although the sum does not fit an int.
  const RaiseCase cases[] = {
      {1, 0, true},          {259, 1, true}, {260, 1, false},     {258, 2, true},
      {258, 3, false},       {260, 0, true}, {0, 1, false},       {261, 0, false},
      {100, INT_MAX, false}, {5, -1, false}, {INT_MAX, 1, false},
  };
  for (const RaiseCase& c : cases) {
    EXPECT_EQ(Catalogue::can_raise(c.id, c.k), c.ok) << c.id << " + " << c.k;
  }
}

TEST(Catalogue, TierMultipliersAreExactlyTheValuesOfColumn5) {
  std::set<int> column5;
  for (int id = 1; id <= data::kBlockCount; ++id)
    column5.insert(Dict_numbers().tier_multiplier(id));
  // The range runs below zero and past 125, the multiplier of the last row, so values outside the
  // column are checked as well as those in it.
  for (int m = -5; m <= 200; ++m)
    EXPECT_EQ(Catalogue::is_tier_multiplier(m), column5.count(m) == 1) << m;
}

}  // namespace
