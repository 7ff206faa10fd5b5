// Tickets: what the server signs it reads back; anything else it does not.
#include "server/tickets.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace server {
namespace {

// Must match the encoding of the tickets themselves, since the helpers below take tickets apart
// and put them together again.
constexpr int kBase64 = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

SigningKey new_key() {
  SigningKey key{};
  crypto_auth_hmacsha256_keygen(key.data());
  return key;
}

// Decoded bytes are fewer than the characters they come from, so the text's size is room enough;
// the vector is then cut to the decoded length.
std::vector<unsigned char> bytes_of(const std::string& ticket) {
  std::vector<unsigned char> bytes(ticket.size());
  size_t length = 0;
  sodium_base642bin(bytes.data(), bytes.size(), ticket.data(), ticket.size(), nullptr, &length,
                    nullptr, kBase64);
  bytes.resize(length);
  return bytes;
}

std::string text_of(const std::vector<unsigned char>& bytes) {
  // The ENCODED_LEN macro counts the terminating NUL, which is cut off again below.
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), kBase64), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), kBase64);
  text.resize(text.find('\0'));
  return text;
}

TEST(Tickets, AreReadBackAsSignedAndStayShort) {
  const SigningKey key = new_key();
  // Zero and the largest values of both numbers must come back exactly, without rounding or a
  // change of sign.
  const std::vector<Ticket> tickets = {
      {new_player_id(), 0, 1},
      {new_player_id(), 0x0123456789abcdefULL, 42},
      {new_player_id(), std::numeric_limits<std::uint64_t>::max(),
       std::numeric_limits<long long>::max()},
  };
  for (const Ticket& ticket : tickets) {
    const std::string text = sign_ticket(key, ticket);
    EXPECT_LT(text.size(), 512u);
    EXPECT_EQ(
        text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
        std::string::npos)
        << text;
    EXPECT_EQ(read_ticket(key, text), ticket) << text;
    EXPECT_EQ(read_ticket(new_key(), text), std::nullopt) << "another server's key";
    Ticket next = ticket;
    // Only the issue number differs, for instance 0 instead of 1, so a different text shows that
    // the number is part of what is signed.
    next.issue -= 1;
    EXPECT_NE(sign_ticket(key, next), text);
  }
  EXPECT_EQ(seed_hex(0x0123456789abcdefULL), "0123456789abcdef");
  // Small seeds are padded to the full 16 digits.
  EXPECT_EQ(seed_hex(5), "0000000000000005");
}

TEST(Tickets, RefuseWhatTheServerDidNotSign) {
  const SigningKey key = new_key();
  const std::string id = new_player_id();
  const std::string ticket = sign_ticket(key, {id, 77, 3});
  const std::string other = sign_ticket(key, {id, 78, 3});
  // The bytes of the ticket for seed 77 with the last 32, the length of an HMAC-SHA256, taken from
  // the ticket for seed 78. That MAC is genuine but belongs to another message, so it must not
  // vouch for this one.
  std::vector<unsigned char> spliced = bytes_of(ticket);
  const std::vector<unsigned char> other_bytes = bytes_of(other);
  ASSERT_EQ(spliced.size(), other_bytes.size());
  std::copy(other_bytes.end() - 32, other_bytes.end(), spliced.end() - 32);
  const auto flipped = [&](size_t at) {
    std::string text = ticket;
    // An 'A' becomes 'B' and anything else 'A', so the text differs whatever stood there.
    text[at] = text[at] == 'A' ? 'B' : 'A';
    return text;
  };
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"nothing", ""},
      {"its first character changed", flipped(0)},
      {"a character of its seed changed", flipped(25)},
      {"its last character changed", flipped(ticket.size() - 1)},
      {"one character short", ticket.substr(0, ticket.size() - 1)},
      {"one character more", ticket + "A"},
      {"another seed's MAC", text_of(spliced)},
      {"a player's token", sign_token(TokenKeys{{{0, key}}, 0}, id, 1 << 30)},
      {"padded", ticket.substr(0, ticket.size() - 2) + "=="},
      {"in the other alphabet",
       [&] {
         // A ticket may happen to hold neither '-' nor '_', and the swap would then leave it
         // valid. In that case its first character becomes '+', so the other alphabet appears in
         // every run.
         std::string text = ticket;
         for (char& c : text) c = c == '-' ? '+' : c == '_' ? '/' : c;
         return text == ticket ? "+" + ticket.substr(1) : text;
       }()},
      {"far too long", std::string(600, 'A')},
      {"not base64 at all", std::string(ticket.size(), '.')},
  };
  for (const auto& [what, text] : cases) EXPECT_EQ(read_ticket(key, text), std::nullopt) << what;
  // The untouched ticket still reads, so the refusals above come from the changes and not from the
  // key.
  EXPECT_EQ(read_ticket(key, ticket), (Ticket{id, 77, 3}));
}

}  // namespace
}  // namespace server
