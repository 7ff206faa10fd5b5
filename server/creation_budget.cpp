/*
 * Limits player creation per address by storing a single time for each, when its bucket will be
 * full, instead of a count and a timer. The tokens missing follow from how far off that time is.
 */
#include "server/creation_budget.h"

#include <algorithm>

namespace server {

namespace {

// Sweeps stay rare: one each time the map has doubled since the last.
constexpr std::size_t kLeastSweptSize = 1024;

}  // namespace

CreationBudget::CreationBudget(int size, std::chrono::seconds refill, Clock clock)
    : size_(size), refill_(refill), clock_(std::move(clock)) {}

// With size 3 and a refill of 60 s, three takes at once push the time 180 s ahead. The fourth
// finds 180 owed where 120 is the most allowed, and is told 60 s.
std::optional<std::chrono::seconds> CreationBudget::take(std::string_view address) {
  const TimePoint now = clock_();
  const std::lock_guard lock(mutex_);
  auto entry = full_at_.find(address);
  const TimePoint full_at = entry == full_at_.end() ? now : std::max(now, entry->second);
  // Owing `size` refills means the bucket is empty.
  const auto owed = full_at - now;
  const auto most_owed = refill_ * (size_ - 1);
  if (owed > most_owed) {
    const auto wait = std::chrono::ceil<std::chrono::seconds>(owed - most_owed);
    return std::max(wait, std::chrono::seconds(1));
  }
  if (entry == full_at_.end()) {
    // Sweeps before adding, as the new entry starts at `now` and would itself be dropped.
    if (full_at_.size() >= std::max(kLeastSweptSize, 2 * swept_at_size_)) forget_full(now);
    entry = full_at_.emplace(std::string(address), now).first;
  }
  entry->second = full_at + refill_;
  return std::nullopt;
}

void CreationBudget::forget_full(TimePoint now) {
  std::erase_if(full_at_, [now](const auto& entry) { return entry.second <= now; });
  swept_at_size_ = full_at_.size();
}

}  // namespace server
