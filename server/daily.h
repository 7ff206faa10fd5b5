#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/tokens.h"

namespace server {

// The day's run: one seed a UTC day for every player, derived from the signing
// key and the date, so every server sharing the secrets hands out the same.
struct DailySeed {
  std::string date;  // "YYYY-MM-DD"
  std::uint64_t seed = 0;
  std::string ticket;
};

// Days since 1970-01-01 of a time, and back and forth to "YYYY-MM-DD".
long long day_number(std::chrono::system_clock::time_point when);
std::string date_of(long long day);
// Nothing for a text that is no calendar day.
std::optional<long long> day_of(std::string_view date);

// The seed of the day's run and its ticket: an HMAC-SHA256 of the date and
// the seed under the signing key, base64url.
DailySeed daily_seed(const SigningKey& key, long long day);
// Whether `ticket` is the server's for that day's seed.
bool daily_ticket_holds(const SigningKey& key, std::string_view date, std::uint64_t seed,
                        std::string_view ticket);

}  // namespace server
