#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

// Hits a key took in fixed windows, counted in this process only: cheap enough
// to count what must cost nothing durable. Bounded in keys.
class MemoryCounter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit MemoryCounter(std::size_t max_keys = 100'000) : max_keys_(max_keys) {}

  // Counts one hit; the count in the key's window so far.
  long long hit(std::string_view key, std::chrono::milliseconds window, Clock::time_point now);
  // The time left of a window `key` was barred for, zero when not barred.
  std::chrono::milliseconds barred(std::string_view key, Clock::time_point now);
  void bar(std::string_view key, std::chrono::milliseconds for_how_long, Clock::time_point now);

 private:
  struct Window {
    Clock::time_point ends;
    long long hits = 0;
  };
  void make_room(Clock::time_point now);

  std::size_t max_keys_;
  std::mutex mutex_;
  std::unordered_map<std::string, Window> windows_;
};

}  // namespace server
