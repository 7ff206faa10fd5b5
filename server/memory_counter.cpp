/*
 * Keeps one map from key to a window's end and its hits, used for counting and for barring alike,
 * under one mutex. The caller passes the time in. A window that has ended is treated as missing,
 * and is only swept out when the map is full.
 */
#include "server/memory_counter.h"

namespace server {

long long MemoryCounter::hit(std::string_view key, std::chrono::milliseconds window,
                             Clock::time_point now) {
  std::lock_guard lock(mutex_);
  auto found = windows_.find(std::string(key));
  if (found == windows_.end() || found->second.ends <= now) {
    make_room(now);
    // A new window starts at zero hits and the increment below makes it one; later hits do not
    // move its end.
    found = windows_.insert_or_assign(std::string(key), Window{now + window, 0}).first;
  }
  return ++found->second.hits;
}

std::chrono::milliseconds MemoryCounter::barred(std::string_view key, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  const auto found = windows_.find(std::string(key));
  if (found == windows_.end() || found->second.ends <= now) return std::chrono::milliseconds(0);
  // Rounded up, so a bar with 0.4 ms left reads as 1 ms and not as zero, which would mean not
  // barred.
  return std::chrono::ceil<std::chrono::milliseconds>(found->second.ends - now);
}

void MemoryCounter::bar(std::string_view key, std::chrono::milliseconds for_how_long,
                        Clock::time_point now) {
  std::lock_guard lock(mutex_);
  make_room(now);
  windows_.insert_or_assign(std::string(key), Window{now + for_how_long, 0});
}

// The caller must hold the mutex.
void MemoryCounter::make_room(Clock::time_point now) {
  if (windows_.size() < max_keys_) return;
  std::erase_if(windows_, [now](const auto& entry) { return entry.second.ends <= now; });
  // Still full of live windows: forget them all rather than grow.
  if (windows_.size() >= max_keys_) windows_.clear();
}

}  // namespace server
