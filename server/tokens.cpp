#include "server/tokens.h"

namespace server {

namespace {

constexpr size_t kIdBytes = 16;
constexpr int kBase64 = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
// Keeps a token's MAC apart from any other use of the key.
constexpr std::string_view kContext = "blockrise player ";

std::string message_of(std::string_view player_id) {
  return std::string(kContext) + std::string(player_id);
}

std::array<unsigned char, crypto_auth_hmacsha256_BYTES> mac_of(const SigningKey& key,
                                                               std::string_view player_id) {
  const std::string message = message_of(player_id);
  std::array<unsigned char, crypto_auth_hmacsha256_BYTES> mac{};
  crypto_auth_hmacsha256(mac.data(), reinterpret_cast<const unsigned char*>(message.data()),
                         message.size(), key.data());
  return mac;
}

}  // namespace

std::string new_player_id() {
  std::array<unsigned char, kIdBytes> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  std::string hex(kIdBytes * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
  hex.pop_back();
  return hex;
}

bool is_player_id(std::string_view text) {
  if (text.size() != kIdBytes * 2) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string sign_token(const SigningKey& key, std::string_view player_id) {
  const auto mac = mac_of(key, player_id);
  std::string encoded(sodium_base64_ENCODED_LEN(mac.size(), kBase64), '\0');
  sodium_bin2base64(encoded.data(), encoded.size(), mac.data(), mac.size(), kBase64);
  encoded.resize(encoded.find('\0'));
  return std::string(player_id) + "." + encoded;
}

std::optional<std::string> verify_token(const SigningKey& key, std::string_view token) {
  const size_t dot = token.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view player_id = token.substr(0, dot);
  const std::string_view encoded = token.substr(dot + 1);
  if (!is_player_id(player_id)) return std::nullopt;
  std::array<unsigned char, crypto_auth_hmacsha256_BYTES> mac{};
  size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(mac.data(), mac.size(), encoded.data(), encoded.size(), nullptr, &length,
                        &end, kBase64) != 0 ||
      end != encoded.data() + encoded.size() || length != mac.size()) {
    return std::nullopt;
  }
  const std::string message = message_of(player_id);
  if (crypto_auth_hmacsha256_verify(mac.data(), reinterpret_cast<const unsigned char*>(message.data()),
                                    message.size(), key.data()) != 0) {
    return std::nullopt;
  }
  return std::string(player_id);
}

}  // namespace server
