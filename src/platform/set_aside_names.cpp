/*
 * Makes the names of dated copies of a file and picks the old copies that should go. Both jobs
 * work on a list of names from the caller and touch no files themselves. They recognise copies
 * through one strict parser, so a name in another form neither affects the numbering nor gets
 * listed for removal.
 */
#include "platform/set_aside_names.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace platform {

namespace {

// More copies in one second than this mean something is looping.
constexpr int kMaxPerSecond = 99;

std::string prefix(const std::string& file, const std::string& label) {
  return file + "." + label + "-";
}

bool digits(const std::string& s, std::size_t from, std::size_t count) {
  if (from + count > s.size()) return false;
  return std::all_of(s.begin() + static_cast<std::ptrdiff_t>(from),
                     s.begin() + static_cast<std::ptrdiff_t>(from + count),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// The stamp and the number of a copy's name, for ordering; none for any other name.
std::optional<std::pair<std::string, int>> copy_order(const std::string& name,
                                                      const std::string& prefix) {
  if (name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const std::size_t at = prefix.size();
  // The length test must come before `name[at + 8]` is read; 15 is eight digits, a dash and six
  // digits.
  if (!digits(name, at, 8) || name.size() < at + 15 || name[at + 8] != '-' ||
      !digits(name, at + 9, 6)) {
    return std::nullopt;
  }
  std::string stamp = name.substr(at, 15);
  const std::size_t rest = at + 15;
  // A bare stamp ranks as copy 1, which is why the next one is "-2".
  if (name.size() == rest) return std::pair{std::move(stamp), 1};
  const std::size_t count = name.size() - rest - 1;
  // At most two digits and no leading zero: "-12" passes, "-02" and "-100" do not, and std::stoi
  // cannot overflow.
  if (name[rest] != '-' || count == 0 || count > 2 || name[rest + 1] == '0' ||
      !digits(name, rest + 1, count)) {
    return std::nullopt;
  }
  return std::pair{std::move(stamp), std::stoi(name.substr(rest + 1))};
}

}  // namespace

std::time_t wall_clock_now() {
  return std::time(nullptr);
}

std::string set_aside_name(const std::string& file, const std::string& label, std::time_t now,
                           const std::vector<std::string>& names) {
  std::tm local{};
  if (::localtime_r(&now, &local) == nullptr) return {};
  char stamp[16];
  if (std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local) != 15) return {};
  const std::string start = prefix(file, label);
  int highest = 0;
  for (const std::string& name : names) {
    const auto order = copy_order(name, start);
    // The highest number counts, not how many there are: if only "-3" is left of a second, the
    // next is "-4".
    if (order && order->first == stamp) highest = std::max(highest, order->second);
  }
  if (highest == 0) return start + stamp;
  if (highest >= kMaxPerSecond) return {};
  return start + stamp + "-" + std::to_string(highest + 1);
}

std::vector<std::string> surplus_copies(const std::vector<std::string>& names,
                                        const std::string& file, const std::string& label,
                                        std::size_t keep, const std::string& newest) {
  const std::string start = prefix(file, label);
  std::vector<std::pair<std::pair<std::string, int>, std::string>> others;
  for (const std::string& name : names) {
    if (name == newest) continue;
    if (auto order = copy_order(name, start)) others.emplace_back(std::move(*order), name);
  }
  // `newest` takes one of the kept places: with `keep` 3 and five others, two stay and the first
  // three go.
  const std::size_t stay = keep == 0 ? 0 : keep - 1;
  if (others.size() <= stay) return {};
  // Numbers compare as integers, so "-10" sorts after "-9", which plain text order would reverse.
  std::sort(others.begin(), others.end());
  std::vector<std::string> out;
  for (std::size_t i = 0; i + stay < others.size(); ++i) out.push_back(others[i].second);
  return out;
}

}  // namespace platform
