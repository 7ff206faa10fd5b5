#pragma once

#include <algorithm>
#include <cstdint>

namespace data {

// Scores and the diamond balance stop here: far above any game a player can
// reach, and far below where adding a merge or a reward could overflow.
inline constexpr std::int64_t kCountCeiling = 9'999'999'999'999;

// `value + change`, held within 0 and the ceiling; both inputs within them too.
constexpr std::int64_t capped_add(std::int64_t value, std::int64_t change) {
  return std::clamp<std::int64_t>(value + change, 0, kCountCeiling);
}

}  // namespace data
