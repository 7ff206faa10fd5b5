#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// How many new players an address may make: a bucket of `size` that gains one
// back every `refill`. One client makes its player at once; a flood from one
// address gets a few and then one per refill. Kept in memory: a restart
// forgives, and every server in front of one Redis counts on its own.
class CreationBudget {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  CreationBudget(
      int size, std::chrono::seconds refill,
      Clock clock = [] { return std::chrono::steady_clock::now(); });

  // Takes one from the address's bucket; when it is empty, nothing is taken
  // and the answer is how long until there is one again.
  std::optional<std::chrono::seconds> take(std::string_view address);

 private:
  using TimePoint = std::chrono::steady_clock::time_point;

  // Drops the addresses whose buckets are full by now.
  void forget_full(TimePoint now);

  const int size_;
  const std::chrono::seconds refill_;
  Clock clock_;
  std::mutex mutex_;
  // When each address's bucket is full again, a refill later for each player
  // it made meanwhile. A full bucket needs no entry, so the map holds only
  // the addresses that made players lately.
  std::map<std::string, TimePoint, std::less<>> full_at_;
  std::size_t swept_at_size_ = 0;
};

}  // namespace server
