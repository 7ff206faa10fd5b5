#pragma once

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Seconds since the epoch; storages take one so that tests can hold the time still.
using WallClock = std::function<std::time_t()>;
std::time_t wall_clock_now();

// "file.label-YYYYMMDD-HHMMSS" in local time, or with "-2", "-3", ... past the
// highest copy of that second among `names`, so that a later copy always has
// a later name; empty when a second has had too many.
std::string set_aside_name(const std::string& file, const std::string& label, std::time_t now,
                           const std::vector<std::string>& names);

// The copies of `file` under `label` among `names` that go so that `keep`
// remain, counting `newest`: the oldest by name first. `newest` itself never
// goes, even when a clock set back gave it an older name.
std::vector<std::string> surplus_copies(const std::vector<std::string>& names,
                                        const std::string& file, const std::string& label,
                                        std::size_t keep, const std::string& newest);

}  // namespace platform
