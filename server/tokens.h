#pragma once

#include <sodium.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace server {

using SigningKey = std::array<unsigned char, crypto_auth_hmacsha256_KEYBYTES>;

// A new player id: 16 random bytes as 32 lower-case hex digits.
std::string new_player_id();
bool is_player_id(std::string_view text);

// "<id>.<HMAC-SHA256 of the id, base64url>": the server alone can make one.
std::string sign_token(const SigningKey& key, std::string_view player_id);
// The player id a token was signed for, or nothing for a malformed or forged one.
std::optional<std::string> verify_token(const SigningKey& key, std::string_view token);

}  // namespace server
