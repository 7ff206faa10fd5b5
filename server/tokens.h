#pragma once

#include <sodium.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace server {

using SigningKey = std::array<unsigned char, crypto_auth_hmacsha256_KEYBYTES>;
using KeyId = std::uint32_t;

// The keys player tokens are signed with, by id. A new token takes the
// current key; the others kept still vouch for the tokens they signed, so a
// new key can take over without signing anybody out.
struct TokenKeys {
  std::map<KeyId, SigningKey> by_id;
  KeyId current = 0;
};

// Tokens from before expiry and key ids, "<player id>.<MAC>", were signed by
// the key kept under this id.
inline constexpr KeyId kFirstFormatKeyId = 0;

// What a token vouches for.
struct Token {
  std::string player_id;
  std::string id;  // 32 hex digits, for revoking it; empty in the first format
  KeyId key_id = 0;
  std::int64_t expires_at = 0;  // seconds since 1970; 0 in the first format, which has none
};

enum class TokenFault {
  NotSigned,  // malformed, forged, or signed by a key no longer kept
  Expired,
};

// A new player id: 16 random bytes as 32 lower-case hex digits.
std::string new_player_id();
bool is_player_id(std::string_view text);

// "<player id>.<token id>.<key id>.<expiry>.<MAC>", the MAC an HMAC-SHA256
// of the rest under the current key, base64url: the server alone can make one.
std::string sign_token(const TokenKeys& keys, std::string_view player_id, std::int64_t expires_at);

// When tokens are read, and until when the first format is taken.
struct TokenClock {
  std::int64_t now = 0;  // seconds since 1970
  std::int64_t first_format_until = 0;
};

// What a token vouches for, when a kept key signed it and it has not expired.
std::variant<Token, TokenFault> read_token(const TokenKeys& keys, std::string_view text,
                                           const TokenClock& clock);

}  // namespace server
