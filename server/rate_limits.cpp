/*
 * Decides whether a request may go on by asking the cheapest source first: a counter already
 * barred in this process is refused at once, and otherwise the store counts the hit. A full
 * counter is then barred here for the time the store gave. Refusals and static files are counted
 * in memory alone.
 */
#include "server/rate_limits.h"

namespace server {

namespace {

using std::chrono::milliseconds;

// Rounds up to at least one second: 1200 ms becomes 2 s and 0 ms becomes 1 s, so a refused client
// is not told to retry at once.
std::chrono::seconds whole_seconds(milliseconds ms) {
  return std::max(std::chrono::ceil<std::chrono::seconds>(ms), std::chrono::seconds(1));
}

// With a limit of 10 the eleventh hit is the first refused. Refused hits are counted too, but do
// not lengthen the window.
Verdict in_window(MemoryCounter& counter, std::string_view key, RateLimit limit) {
  const auto now = MemoryCounter::Clock::now();
  const milliseconds window = std::chrono::seconds(limit.seconds);
  if (counter.hit(key, window, now) <= limit.requests) return {};
  return {false, whole_seconds(counter.barred(key, now))};
}

}  // namespace

Verdict RateLimiter::allow_address(std::string_view address) {
  return allow(address_counter(address));
}

Verdict RateLimiter::allow_seeds(std::string_view player_id) {
  const std::string id(player_id);
  // The short window is asked first, so a request it refuses does not use up the day's allowance.
  const Verdict burst =
      allow({"blockrise:rate:seeds:" + id, per_player_.requests, per_player_.seconds});
  if (!burst.allowed) return burst;
  return allow({"blockrise:rate:seeds-day:" + id, seeds_per_day_.requests, seeds_per_day_.seconds});
}

// Only looks at the bars and counts nothing; the counting is left to the store when the submission
// is stored.
Verdict RateLimiter::submission_barred(std::string_view address, std::string_view player_id) {
  const Verdict by_address = barred(address_counter(address).key);
  if (!by_address.allowed) return by_address;
  return barred(player_counter(player_id).key);
}

Counter RateLimiter::address_counter(std::string_view address) const {
  return {"blockrise:rate:address:" + std::string(address), per_address_.requests,
          per_address_.seconds};
}

Counter RateLimiter::player_counter(std::string_view player_id) const {
  return {"blockrise:rate:player:" + std::string(player_id), per_player_.requests,
          per_player_.seconds};
}

void RateLimiter::note_over_rate(const Counter& counter, long long retry_after_ms) {
  barred_.bar(counter.key, milliseconds(retry_after_ms), MemoryCounter::Clock::now());
}

Verdict RateLimiter::refusals_barred(std::string_view address) {
  return barred("refusals:" + std::string(address));
}

// The refusal that goes over the limit bars the address for what is left of its counting window,
// so both end together.
void RateLimiter::note_refusal(std::string_view address) {
  const std::string key(address);
  if (!in_window(refusals_, key, refusals_per_address_).allowed) {
    const auto now = MemoryCounter::Clock::now();
    barred_.bar("refusals:" + key, refusals_.barred(key, now), now);
  }
}

Verdict RateLimiter::allow_static(std::string_view address) {
  return in_window(static_hits_, address, static_per_address_);
}

// Each hit let through costs one store call; a barred counter costs none.
Verdict RateLimiter::allow(const Counter& counter) {
  const Verdict known = barred(counter.key);
  if (!known.allowed) return known;
  const Hit hit = store_.count_hit(counter);
  if (hit.counted) return {};
  note_over_rate(counter, hit.retry_after_ms);
  return {false, whole_seconds(milliseconds(hit.retry_after_ms))};
}

Verdict RateLimiter::barred(const std::string& key) {
  const milliseconds left = barred_.barred(key, MemoryCounter::Clock::now());
  if (left.count() == 0) return {};
  return {false, whole_seconds(left)};
}

}  // namespace server
