#pragma once

#include <cstdint>
#include <string>

namespace shell {

// A daily run's result to share: its day, score, highest block and the
// streak, and nothing of its draws.
std::string daily_result(const std::string& date, std::int64_t score, int highest_block,
                         int streak);

}  // namespace shell
