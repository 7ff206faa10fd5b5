/*
 * Derives each day's seed and its ticket from the signing key and the date, so nothing about a day
 * has to be stored. daily_seed makes both, and daily_ticket_holds later recomputes the ticket's
 * MAC from the date and seed it is given. The other functions turn times into day numbers and day
 * numbers into dates and back.
 */
#include "server/daily.h"

#include <sodium.h>

#include <array>

#include "rules/game_log.h"
#include "server/tickets.h"

namespace server {

namespace {

constexpr int kBase64 = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
// Keep the day's seed, its ticket, a token's and a game ticket's MACs apart
// under the one key.
constexpr std::string_view kSeedContext = "blockrise daily seed ";
constexpr std::string_view kTicketContext = "blockrise daily ticket ";

using Mac = std::array<unsigned char, crypto_auth_hmacsha256_BYTES>;

Mac mac_of(const SigningKey& key, std::string_view context, std::string_view text) {
  const std::string message = std::string(context) + std::string(text);
  Mac mac{};
  crypto_auth_hmacsha256(mac.data(), reinterpret_cast<const unsigned char*>(message.data()),
                         message.size(), key.data());
  return mac;
}

// Signing and checking both build their text here. The two must agree byte for byte, so a change
// of format voids the tickets already given out.
std::string ticket_message(std::string_view date, std::uint64_t seed) {
  return std::string(date) + " " + seed_hex(seed);
}

}  // namespace

// Days since 1970-01-01 in UTC: second 86399 is still day 0, and 86400 is day 1. The floor also
// rounds times before 1970 down.
long long day_number(std::chrono::system_clock::time_point when) {
  return std::chrono::floor<std::chrono::days>(when).time_since_epoch().count();
}

std::string date_of(long long day) {
  const std::chrono::year_month_day ymd{std::chrono::sys_days(std::chrono::days(day))};
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return text.data();
}

std::optional<long long> day_of(std::string_view date) {
  // Comes first because the fixed positions and std::stoi below count on the form date_of writes;
  // 1970-01-02 gives 1.
  if (!rules::is_day(date)) return std::nullopt;
  const int year = std::stoi(std::string(date.substr(0, 4)));
  const auto month = static_cast<unsigned>(std::stoi(std::string(date.substr(5, 2))));
  const auto day = static_cast<unsigned>(std::stoi(std::string(date.substr(8, 2))));
  const std::chrono::sys_days days{std::chrono::year(year) / std::chrono::month(month) /
                                   std::chrono::day(day)};
  return days.time_since_epoch().count();
}

DailySeed daily_seed(const SigningKey& key, long long day) {
  DailySeed out;
  out.date = date_of(day);
  const Mac seed_mac = mac_of(key, kSeedContext, out.date);
  // Takes the MAC's first eight bytes, the first one highest. This order is part of the seed:
  // changing it changes every day's game.
  for (int i = 0; i < 8; ++i) out.seed = (out.seed << 8) | seed_mac[static_cast<std::size_t>(i)];
  const Mac ticket_mac = mac_of(key, kTicketContext, ticket_message(out.date, out.seed));
  out.ticket.assign(sodium_base64_ENCODED_LEN(ticket_mac.size(), kBase64), '\0');
  sodium_bin2base64(out.ticket.data(), out.ticket.size(), ticket_mac.data(), ticket_mac.size(),
                    kBase64);
  // The encoded length counts a closing zero byte, so 32 bytes take 44 places, and this cuts the
  // text to 43 characters.
  out.ticket.resize(out.ticket.find('\0'));
  return out;
}

bool daily_ticket_holds(const SigningKey& key, std::string_view date, std::uint64_t seed,
                        std::string_view ticket) {
  Mac mac{};
  std::size_t length = 0;
  const char* end = nullptr;
  // The size is checked before decoding, and the decoder must then use up the whole text and yield
  // a full MAC, so a shortened or lengthened ticket fails.
  if (ticket.size() != sodium_base64_ENCODED_LEN(mac.size(), kBase64) - 1 ||
      sodium_base642bin(mac.data(), mac.size(), ticket.data(), ticket.size(), nullptr, &length,
                        &end, kBase64) != 0 ||
      end != ticket.data() + ticket.size() || length != mac.size()) {
    return false;
  }
  const std::string message = std::string(kTicketContext) + ticket_message(date, seed);
  // libsodium compares in constant time and returns 0 on a match. Whether the date is today's is
  // not looked at here; that is left to the caller.
  return crypto_auth_hmacsha256_verify(mac.data(),
                                       reinterpret_cast<const unsigned char*>(message.data()),
                                       message.size(), key.data()) == 0;
}

}  // namespace server
