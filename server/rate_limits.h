#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "server/memory_counter.h"
#include "server/store.h"

namespace server {

// At most `requests` in each window of `seconds`, counted from the window's first request.
struct RateLimit {
  int requests = 0;
  int seconds = 0;
};

// Whether a request may go on, or how long until it may.
struct Verdict {
  bool allowed = true;
  std::chrono::seconds retry_after{0};
};

// Well-formed requests are counted in Redis, so every server in front of the
// same Redis shares the counts; refusals are counted in this process alone,
// so a refused request writes nothing. Once Redis says a counter is full, the
// counter is barred here until its window ends, without asking Redis again.
class RateLimiter {
 public:
  RateLimiter(Store& store, RateLimit per_address, RateLimit per_player, RateLimit seeds_per_day,
              RateLimit refusals_per_address, RateLimit static_per_address)
      : store_(store),
        per_address_(per_address),
        per_player_(per_player),
        seeds_per_day_(seeds_per_day),
        refusals_per_address_(refusals_per_address),
        static_per_address_(static_per_address) {}

  Verdict allow_address(std::string_view address);
  // A player's seed requests within the player limit and the day's.
  Verdict allow_seeds(std::string_view player_id);
  // Whether the address and the player are barred here, before a submission's work.
  Verdict submission_barred(std::string_view address, std::string_view player_id);
  // The counters a stored submission counts on, and what the store said of them.
  Counter address_counter(std::string_view address) const;
  Counter player_counter(std::string_view player_id) const;
  void note_over_rate(const Counter& counter, long long retry_after_ms);

  // Refused requests of an address, in memory: over their limit, the address
  // is refused at once.
  Verdict refusals_barred(std::string_view address);
  void note_refusal(std::string_view address);
  // Requests for the page's files, in memory.
  Verdict allow_static(std::string_view address);

 private:
  Verdict allow(const Counter& counter);
  Verdict barred(const std::string& key);

  Store& store_;
  RateLimit per_address_;
  RateLimit per_player_;
  RateLimit seeds_per_day_;
  RateLimit refusals_per_address_;
  RateLimit static_per_address_;
  MemoryCounter barred_;
  MemoryCounter refusals_;
  MemoryCounter static_hits_;
};

}  // namespace server
