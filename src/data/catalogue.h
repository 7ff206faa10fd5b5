#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "scene/geometry.h"

namespace data {

inline constexpr int kBlockCount = 260;
inline constexpr int kCatalogueColumns = 13;

// One catalogue row: thirteen texts, numbers included.
using CatalogueRow = std::array<std::string, kCatalogueColumns>;

// The constant block catalogue. Every reader takes any int: ids outside
// 1..260 (0 is an empty cell) read as an absent block.
class Catalogue {
 public:
  Catalogue();

  // True for the ids that have a row, 1..260.
  static bool is_block(int id) { return id >= 1 && id <= kBlockCount; }
  // True when raising the block by `k` ids still names a row.
  static bool can_raise(int id, int k) { return is_block(id) && k >= 0 && id <= kBlockCount - k; }

  // The thirteen raw columns; an absent block gets thirteen empty texts.
  const CatalogueRow& row(int id) const { return rows_[index(id)]; }
  // "16C"; empty for an absent block.
  const std::string& label(int id) const { return row(id)[0]; }
  // The block's opaque colour; fully transparent for an absent block.
  scene::Color tint(int id) const { return parsed_[index(id)].tint; }
  // "A".."Z"; empty for an absent block.
  const std::string& tier_letter(int id) const { return row(id)[3]; }
  // Points of the block before the multiplier; 0 for an absent block.
  std::int64_t face_value(int id) const { return parsed_[index(id)].face; }
  // 1 for tier A, else 5 times the tier index; 0 for an absent block.
  int tier_multiplier(int id) const { return parsed_[index(id)].multiplier; }
  // The spawn set this block brings when it becomes the highest; 2..7 for an absent block.
  const std::array<int, 6>& spawn_set(int id) const { return parsed_[index(id)].spawn; }
  // The id cleared from the board when this block becomes the highest; 0 for none.
  int removal_id(int id) const { return parsed_[index(id)].removal; }
  // True when `m` is the multiplier of some tier (1, 5, 10, ... 125).
  static bool is_tier_multiplier(int m);

 private:
  struct Parsed {
    scene::Color tint{0, 0, 0, 0};
    std::int64_t face = 0;
    int multiplier = 0;
    std::array<int, 6> spawn{2, 3, 4, 5, 6, 7};
    int removal = 0;
  };

  static int index(int id) { return is_block(id) ? id : 0; }

  // Index 0 is the absent block.
  std::array<CatalogueRow, kBlockCount + 1> rows_;
  std::array<Parsed, kBlockCount + 1> parsed_;
};

// The one catalogue, built on first use.
const Catalogue& Dict_numbers();

}  // namespace data
