/*
 * Draws `count` random seeds and signs each, with the player id and an issue number from the
 * store, into a ticket.
 */
#include "server/seeds.h"

#include "server/tickets.h"

namespace server {

std::optional<std::vector<IssuedSeed>> issue_seeds(Store& store, const SigningKey& key,
                                                   std::string_view player_id, int count) {
  const std::optional<long long> first = store.issue(player_id, count);
  if (!first) return std::nullopt;
  std::vector<IssuedSeed> seeds;
  seeds.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::uint64_t seed = 0;
    randombytes_buf(&seed, sizeof seed);
    // With a first number of 7 and a count of 3, the tickets carry 7, 8 and 9.
    seeds.push_back({seed, sign_ticket(key, Ticket{std::string(player_id), seed, *first + i})});
  }
  return seeds;
}

}  // namespace server
