#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/tokens.h"

namespace server {

// What a ticket vouches for: the server issued `seed` to the player, as the
// `issue`-th seed of theirs.
struct Ticket {
  std::string player_id;
  std::uint64_t seed = 0;
  long long issue = 0;

  friend bool operator==(const Ticket&, const Ticket&) = default;
};

// The player id, the seed and the issue, then their HMAC-SHA256 under the
// signing key, base64url: 86 characters.
std::string sign_ticket(const SigningKey& key, const Ticket& ticket);
// The ticket's content when this server signed it, else nothing.
std::optional<Ticket> read_ticket(const SigningKey& key, std::string_view text);

// A seed as the log's header writes it: 16 lower-case hex digits.
std::string seed_hex(std::uint64_t seed);

}  // namespace server
