#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "server/store.h"
#include "server/tokens.h"

namespace server {

// A code that moves a player to another device: 8 characters from an
// alphabet without look-alikes (no 0, O, 1, I or L), about 40 bits.
inline constexpr std::string_view kCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
inline constexpr std::size_t kCodeLength = 8;
inline constexpr int kCodeSeconds = 600;

std::string new_transfer_code();
// The code a player typed, upper-cased, without spaces or dashes; nothing
// when it cannot be one.
std::optional<std::string> typed_code(std::string_view text);

// What redeeming a code found.
struct Redeemed {
  enum class Outcome { Player, Unknown, OverLimit };
  Outcome outcome = Outcome::Unknown;
  std::string player_id;         // when found
  std::string display_name;      // when found
  long long retry_after_ms = 0;  // when over the limit
};

// Where the code is kept: its digest keyed with the signing key, so a copy of
// Redis alone shows no code.
std::string transfer_code_key(const SigningKey& key, std::string_view code);

// Codes in Redis, never in the clear: `blockrise:transfer:<keyed digest>`
// holds the player id for the code's 10 minutes, and
// `blockrise:transfer-of:<player>` that digest, so a player's new code voids
// the one before.
class Transfers {
 public:
  Transfers(Store& store, const SigningKey& key) : store_(store), key_(key) {}

  // Makes the player's code, voiding the one before; nothing for a player
  // the store does not know.
  std::optional<std::string> make(std::string_view player_id);
  // Takes the code, once: a wrong one counts a miss on `misses`, and a full
  // `misses` refuses every code without looking.
  Redeemed redeem(std::string_view code, const Counter& misses);

  static std::string player_key(std::string_view player_id);

 private:
  Store& store_;
  const SigningKey& key_;
};

}  // namespace server
