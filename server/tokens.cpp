/*
 * Issues and checks player tokens. sign_token joins the player id, a random token id, the key id
 * and the expiry with dots and appends their MAC. read_token splits the text, checks the form of
 * the parts, looks up the key the text names, verifies the MAC and only then compares the clock,
 * so Expired is reported only for a token whose MAC matched. Two-part texts go to
 * read_first_format, which uses one fixed key id and one cut-off time for the whole format.
 */
#include "server/tokens.h"

#include <charconv>
#include <limits>
#include <vector>

namespace server {

namespace {

constexpr size_t kIdBytes = 16;
constexpr int kBase64 = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
using Mac = std::array<unsigned char, crypto_auth_hmacsha256_BYTES>;
// Keep a token's MAC apart from any other use of a key, and the two formats apart.
constexpr std::string_view kContext = "blockrise token ";
constexpr std::string_view kFirstFormatContext = "blockrise player ";

// Decodes the given MAC and checks it against context directly followed by signed_text, the same
// message encoded_mac builds. The length test is needed because a shorter text can decode cleanly
// and leave the rest of mac zero.
bool mac_matches(const SigningKey& key, std::string_view context, std::string_view signed_text,
                 std::string_view encoded) {
  Mac mac{};
  size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(mac.data(), mac.size(), encoded.data(), encoded.size(), nullptr, &length,
                        &end, kBase64) != 0 ||
      end != encoded.data() + encoded.size() || length != mac.size()) {
    return false;
  }
  const std::string message = std::string(context) + std::string(signed_text);
  return crypto_auth_hmacsha256_verify(mac.data(),
                                       reinterpret_cast<const unsigned char*>(message.data()),
                                       message.size(), key.data()) == 0;
}

std::string encoded_mac(const SigningKey& key, std::string_view context,
                        std::string_view signed_text) {
  const std::string message = std::string(context) + std::string(signed_text);
  Mac mac{};
  crypto_auth_hmacsha256(mac.data(), reinterpret_cast<const unsigned char*>(message.data()),
                         message.size(), key.data());
  std::string encoded(sodium_base64_ENCODED_LEN(mac.size(), kBase64), '\0');
  sodium_bin2base64(encoded.data(), encoded.size(), mac.data(), mac.size(), kBase64);
  encoded.resize(encoded.find('\0'));
  return encoded;
}

// A number as the token writes it: decimal digits, no sign, no leading zero.
std::optional<std::int64_t> number_of(std::string_view text) {
  std::int64_t value = 0;
  // from_chars takes a minus sign and leading zeros, so the value is written out again and
  // compared: "007" gives 7, then "7", and is refused, as is "-0".
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 ||
      std::to_string(value) != text) {
    return std::nullopt;
  }
  return value;
}

// 16 random bytes as 32 lower-case hex digits.
std::string random_id() {
  std::array<unsigned char, kIdBytes> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  std::string hex(kIdBytes * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
  hex.pop_back();
  return hex;
}

bool is_random_id(std::string_view text) {
  if (text.size() != kIdBytes * 2) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The parts are views into text and must not outlive what it points to. Empty parts are kept:
// "a..b" gives three, and an empty text gives one.
std::vector<std::string_view> parts_of(std::string_view text) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t dot = text.find('.', start);
    // With no dot left, npos - start is still at least what remains, so substr takes the rest.
    parts.push_back(text.substr(start, dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

std::variant<Token, TokenFault> read_first_format(const TokenKeys& keys, std::string_view player_id,
                                                  std::string_view mac, const TokenClock& clock) {
  // Without a key under this id, every first-format token is refused.
  const auto key = keys.by_id.find(kFirstFormatKeyId);
  if (key == keys.by_id.end() || !is_player_id(player_id) ||
      !mac_matches(key->second, kFirstFormatContext, player_id, mac)) {
    return TokenFault::NotSigned;
  }
  if (clock.now >= clock.first_format_until) return TokenFault::Expired;
  return Token{std::string(player_id), "", kFirstFormatKeyId, 0};
}

}  // namespace

std::string new_player_id() {
  return random_id();
}

bool is_player_id(std::string_view text) {
  return is_random_id(text);
}

// Throws std::out_of_range when keys.current has no entry in by_id. The player id goes in as
// given, so it must be one is_player_id accepts, or read_token refuses the result.
std::string sign_token(const TokenKeys& keys, std::string_view player_id, std::int64_t expires_at) {
  const std::string signed_text = std::string(player_id) + "." + random_id() + "." +
                                  std::to_string(keys.current) + "." + std::to_string(expires_at);
  return signed_text + "." + encoded_mac(keys.by_id.at(keys.current), kContext, signed_text);
}

std::variant<Token, TokenFault> read_token(const TokenKeys& keys, std::string_view text,
                                           const TokenClock& clock) {
  const std::vector<std::string_view> parts = parts_of(text);
  if (parts.size() == 2) return read_first_format(keys, parts[0], parts[1], clock);
  if (parts.size() != 5) return TokenFault::NotSigned;
  const std::optional<std::int64_t> key_id = number_of(parts[2]);
  const std::optional<std::int64_t> expires_at = number_of(parts[3]);
  // The range test keeps the cast below from wrapping: 4294967296 would otherwise become key 0.
  if (!key_id || *key_id > std::numeric_limits<KeyId>::max() || !expires_at ||
      !is_player_id(parts[0]) || !is_random_id(parts[1])) {
    return TokenFault::NotSigned;
  }
  const auto key = keys.by_id.find(static_cast<KeyId>(*key_id));
  // Everything before the last dot, taken from the text as received and not rebuilt from the
  // parsed parts.
  const std::string_view signed_text = text.substr(0, text.size() - parts[4].size() - 1);
  if (key == keys.by_id.end() || !mac_matches(key->second, kContext, signed_text, parts[4]))
    return TokenFault::NotSigned;
  // The expiry second itself is already too late: an expiry of 100 is taken at 99 and refused at
  // 100.
  if (clock.now >= *expires_at) return TokenFault::Expired;
  return Token{std::string(parts[0]), std::string(parts[1]), key->first, *expires_at};
}

}  // namespace server
