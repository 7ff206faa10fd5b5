/*
 * Turns a ticket into text and back. sign_ticket lays out the id, seed and issue as 32 bytes at
 * fixed positions, appends a 32-byte MAC and encodes all 64; read_ticket decodes them, checks the
 * MAC and then unpacks the same positions. Both build the signed message through message_of, so a
 * change to the layout or to the context string makes tickets already handed out unreadable.
 */
#include "server/tickets.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>

namespace server {

namespace {

constexpr size_t kIdBytes = 16;
constexpr size_t kContentBytes = kIdBytes + 8 + 8;
constexpr size_t kTicketBytes = kContentBytes + crypto_auth_hmacsha256_BYTES;
constexpr int kBase64 = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
// Keeps a ticket's MAC apart from a token's, which uses the same key.
constexpr std::string_view kContext = "blockrise ticket ";

using Content = std::array<unsigned char, kContentBytes>;

// Big-endian whatever the machine's own byte order, so a ticket signed on one host reads on
// another: 258 ends in the bytes 1, 2.
void put_u64(unsigned char* at, std::uint64_t value) {
  for (int i = 7; i >= 0; --i, value >>= 8) at[i] = static_cast<unsigned char>(value & 0xFF);
}

std::uint64_t get_u64(const unsigned char* at) {
  std::uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value = (value << 8) | at[i];
  return value;
}

std::string message_of(const Content& content) {
  return std::string(kContext) + std::string(content.begin(), content.end());
}

}  // namespace

std::string seed_hex(std::uint64_t seed) {
  std::array<char, 17> hex{};
  std::snprintf(hex.data(), hex.size(), "%016" PRIx64, seed);
  return hex.data();
}

std::string sign_ticket(const SigningKey& key, const Ticket& ticket) {
  std::array<unsigned char, kTicketBytes> bytes{};
  size_t id_length = 0;
  // is_player_id comes first because sodium_hex2bin also takes upper case, which read_ticket would
  // hand back in lower case. A refused id gives an empty string.
  if (!is_player_id(ticket.player_id) ||
      sodium_hex2bin(bytes.data(), kIdBytes, ticket.player_id.data(), ticket.player_id.size(),
                     nullptr, &id_length, nullptr) != 0 ||
      id_length != kIdBytes) {
    return {};
  }
  put_u64(bytes.data() + kIdBytes, ticket.seed);
  // A negative issue is kept as its two's complement bits, and the cast in read_ticket restores
  // it.
  put_u64(bytes.data() + kIdBytes + 8, static_cast<std::uint64_t>(ticket.issue));
  Content content{};
  std::copy_n(bytes.begin(), kContentBytes, content.begin());
  const std::string message = message_of(content);
  crypto_auth_hmacsha256(bytes.data() + kContentBytes,
                         reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         key.data());
  std::string encoded(sodium_base64_ENCODED_LEN(bytes.size(), kBase64), '\0');
  sodium_bin2base64(encoded.data(), encoded.size(), bytes.data(), bytes.size(), kBase64);
  // The encoded length counts the terminating null, so 87 characters are cut to 86.
  encoded.resize(encoded.find('\0'));
  return encoded;
}

std::optional<Ticket> read_ticket(const SigningKey& key, std::string_view text) {
  // Checked before decoding, so a huge or odd text costs nothing.
  if (text.size() != sodium_base64_ENCODED_LEN(kTicketBytes, kBase64) - 1) return std::nullopt;
  std::array<unsigned char, kTicketBytes> bytes{};
  size_t length = 0;
  const char* end = nullptr;
  // The whole text must decode to exactly 64 bytes; a stop at a foreign character leaves end short
  // of the text's end.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                        &end, kBase64) != 0 ||
      end != text.data() + text.size() || length != bytes.size()) {
    return std::nullopt;
  }
  Content content{};
  std::copy_n(bytes.begin(), kContentBytes, content.begin());
  const std::string message = message_of(content);
  if (crypto_auth_hmacsha256_verify(bytes.data() + kContentBytes,
                                    reinterpret_cast<const unsigned char*>(message.data()),
                                    message.size(), key.data()) != 0) {
    return std::nullopt;
  }
  std::string id(kIdBytes * 2 + 1, '\0');
  sodium_bin2hex(id.data(), id.size(), bytes.data(), kIdBytes);
  // sodium_bin2hex needs room for its null, which would otherwise count as part of the id.
  id.pop_back();
  return Ticket{std::move(id), get_u64(bytes.data() + kIdBytes),
                static_cast<long long>(get_u64(bytes.data() + kIdBytes + 8))};
}

}  // namespace server
