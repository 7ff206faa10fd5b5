// Player tokens: good until they expire, under any kept key; forged ones, and
// those of a key no longer kept, are not.
#include "server/tokens.h"

#include <gtest/gtest.h>

#include <vector>

namespace server {
namespace {

// A fixed time passed in through the clock, so the results do not depend on the day the tests run.
constexpr std::int64_t kNow = 1'800'000'000;
constexpr std::int64_t kDay = 86400;
// The current time, then the moment from which the first format is no longer taken, here 30 days
// later.
constexpr TokenClock kClock{kNow, kNow + 30 * kDay};

SigningKey new_key() {
  SigningKey key{};
  crypto_auth_hmacsha256_keygen(key.data());
  return key;
}

// A token that reads as good fails the check and comes back as Expired, so the calling test
// continues instead of throwing from std::get.
TokenFault fault_of(const std::variant<Token, TokenFault>& read) {
  EXPECT_TRUE(std::holds_alternative<TokenFault>(read));
  return std::holds_alternative<TokenFault>(read) ? std::get<TokenFault>(read)
                                                  : TokenFault::Expired;
}

std::vector<std::string> parts_of(const std::string& token) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Empty parts are kept: "a..b" gives "a", "" and "b". What follows the last dot is added after
  // the loop, so a text without dots gives one part.
  for (size_t dot; (dot = token.find('.', start)) != std::string::npos; start = dot + 1)
    parts.push_back(token.substr(start, dot - start));
  parts.push_back(token.substr(start));
  return parts;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  // Undoes parts_of as long as the first part is not empty: the dot is left out while the text so
  // far is empty. An empty part further on keeps its dots.
  for (const std::string& part : parts) text += (text.empty() ? "" : ".") + part;
  return text;
}

// A token as servers made them before expiry and key ids: the player id and
// its MAC alone.
std::string first_format_token(const SigningKey& key, const std::string& player_id) {
  // The fixed words in front are part of the signed message, so they must stay exactly as they are
  // for the MAC to match.
  const std::string message = "blockrise player " + player_id;
  std::array<unsigned char, crypto_auth_hmacsha256_BYTES> mac{};
  crypto_auth_hmacsha256(mac.data(), reinterpret_cast<const unsigned char*>(message.data()),
                         message.size(), key.data());
  constexpr int kBase64 = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  // The length includes the terminating NUL, which is cut off once the text is encoded.
  std::string encoded(sodium_base64_ENCODED_LEN(mac.size(), kBase64), '\0');
  sodium_bin2base64(encoded.data(), encoded.size(), mac.data(), mac.size(), kBase64);
  encoded.resize(encoded.find('\0'));
  return player_id + "." + encoded;
}

TEST(Tokens, AreGoodUntilTheyExpire) {
  // A map from key id to key, then the id of the one that signs new tokens.
  const TokenKeys keys{{{1, new_key()}}, 1};
  const std::string player = new_player_id();
  const std::string text = sign_token(keys, player, kNow + kDay);
  const auto read = read_token(keys, text, kClock);
  ASSERT_TRUE(std::holds_alternative<Token>(read));
  const Token& token = std::get<Token>(read);
  EXPECT_EQ(token.player_id, player);
  EXPECT_EQ(token.key_id, 1u);
  EXPECT_EQ(token.expires_at, kNow + kDay);
  EXPECT_EQ(token.id.size(), 32u);
  EXPECT_LE(text.size(), 256u) << "the API takes bearer tokens up to 256 characters";

  // The expiry is exclusive: the token is good in the second before it and Expired from that very
  // second on.
  EXPECT_TRUE(std::holds_alternative<Token>(read_token(keys, text, {kNow + kDay - 1})));
  EXPECT_EQ(fault_of(read_token(keys, text, {kNow + kDay})), TokenFault::Expired);
  EXPECT_EQ(fault_of(read_token(keys, text, {kNow + 400 * kDay})), TokenFault::Expired);

  // Two tokens of one player are told apart, so that one can be revoked alone.
  EXPECT_NE(std::get<Token>(read_token(keys, sign_token(keys, player, kNow + kDay), kClock)).id,
            token.id);
}

TEST(Tokens, KeptKeysStillVouchForTheirsAfterANewKeyTakesOver) {
  TokenKeys keys{{{1, new_key()}}, 1};
  const std::string player = new_player_id();
  const std::string before = sign_token(keys, player, kNow + kDay);

  keys.by_id[2] = new_key();
  // Signing uses the current key, while reading looks up the id written in the token. That is why
  // `before` still reads under key 1 after the change.
  keys.current = 2;
  const std::string after = sign_token(keys, player, kNow + kDay);
  EXPECT_EQ(std::get<Token>(read_token(keys, before, kClock)).key_id, 1u);
  EXPECT_EQ(std::get<Token>(read_token(keys, after, kClock)).key_id, 2u);

  // Once the old key is dropped, its tokens are refused; the new key's are not.
  keys.by_id.erase(1);
  // The day has not passed, so the fault is NotSigned and not Expired: without its key nothing the
  // token says can be checked.
  EXPECT_EQ(fault_of(read_token(keys, before, kClock)), TokenFault::NotSigned);
  EXPECT_TRUE(std::holds_alternative<Token>(read_token(keys, after, kClock)));
}

TEST(Tokens, ForgedOnesAreRefusedWhateverTheyClaim) {
  const TokenKeys keys{{{1, new_key()}, {2, new_key()}}, 2};
  // The same key id with a different secret, so looking up the id succeeds and only the MAC can
  // tell the two apart.
  const TokenKeys foreign{{{2, new_key()}}, 2};
  const std::string player = new_player_id();
  const std::string token = sign_token(keys, player, kNow + kDay);
  const std::vector<std::string> parts = parts_of(token);
  // The player id, the token's own id, the key id, the expiry and the MAC, in this order; the
  // cases below change them by index.
  ASSERT_EQ(parts.size(), 5u);
  // Replaces one part and keeps the old MAC, so each of the other parts is shown to be covered by
  // it.
  const auto with = [&](size_t at, const std::string& part) {
    std::vector<std::string> changed = parts;
    changed[at] = part;
    return joined(changed);
  };
  std::string flipped = token;
  // An 'A' becomes 'B' and anything else 'A', so the last character is sure to differ.
  flipped.back() = flipped.back() == 'A' ? 'B' : 'A';

  // 4294967298 is 2^32 + 2 and would become key 2 if cut to 32 bits. "02" and "+2" also name key 2
  // to a lenient number parser, but only the form the server writes may pass.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"nothing", ""},
      {"a changed MAC", flipped},
      {"signed by another server's key of the same id", sign_token(foreign, player, kNow + kDay)},
      {"another kept key's id", with(2, "1")},
      {"a key id no key has", with(2, "7")},
      {"a key id past 32 bits that wraps to a kept one", with(2, "4294967298")},
      {"a key id with a leading zero", with(2, "02")},
      {"a signed key id", with(2, "+2")},
      {"a key id that is no number", with(2, "two")},
      {"a later expiry", with(3, std::to_string(kNow + 1000 * kDay))},
      {"a negative expiry", with(3, "-1")},
      {"another player", with(0, new_player_id())},
      {"a player id that is no id", with(0, "ann")},
      {"another token id", with(1, new_player_id())},
      {"a part left out", joined({parts[0], parts[1], parts[2], parts[4]})},
      {"a part more", token + ".AAAA"},
      {"an empty part", with(1, "")},
      {"the MAC padded", token + "="},
      {"a MAC too short", token.substr(0, token.size() - 4)},
      {"the MAC in the other alphabet",
       [&] {
         // A MAC may hold neither '-' nor '_', which would leave the token unchanged and valid.
         // Its first character is then replaced by '+', so the case tests the other alphabet in
         // every run.
         std::string mac = parts[4];
         for (char& c : mac) c = c == '-' ? '+' : c == '_' ? '/' : c;
         return mac == parts[4] ? with(4, "+" + mac.substr(1)) : with(4, mac);
       }()},
      {"the first format under a key id of the new", first_format_token(keys.by_id.at(2), player)},
  };
  // The fault is NotSigned even for the expiry of -1, which lies long past: a token is reported as
  // Expired only once its signature has been accepted.
  for (const auto& [what, text] : cases)
    EXPECT_EQ(fault_of(read_token(keys, text, kClock)), TokenFault::NotSigned) << what;
  // The unchanged token still reads, so the refusals are due to the changes alone.
  EXPECT_TRUE(std::holds_alternative<Token>(read_token(keys, token, kClock)));
}

TEST(Tokens, TheFirstFormatIsTakenUnderKeyZeroUntilItsDay) {
  const SigningKey old_key = new_key();
  // The old key is kept under the id set aside for the first format, while key 1 signs new tokens.
  TokenKeys keys{{{kFirstFormatKeyId, old_key}, {1, new_key()}}, 1};
  const std::string player = new_player_id();
  const std::string token = first_format_token(old_key, player);

  const auto read = read_token(keys, token, kClock);
  ASSERT_TRUE(std::holds_alternative<Token>(read));
  EXPECT_EQ(std::get<Token>(read).player_id, player);
  // The first format carries no id of its own, so the field stays empty; the key id is supplied by
  // the reader, as the text holds none.
  EXPECT_EQ(std::get<Token>(read).id, "");
  EXPECT_EQ(std::get<Token>(read).key_id, kFirstFormatKeyId);

  // With the present set to the cutoff itself the token is already refused, so this limit is
  // exclusive like an ordinary expiry. The format holds no expiry of its own, which leaves the
  // clock's second value to end it.
  EXPECT_EQ(
      fault_of(read_token(keys, token, {kClock.first_format_until, kClock.first_format_until})),
      TokenFault::Expired);
  // A correct MAC in the old format under key 1 is still refused: only the key set aside for that
  // format vouches for it.
  EXPECT_EQ(fault_of(read_token(keys, first_format_token(keys.by_id.at(1), player), kClock)),
            TokenFault::NotSigned);
  // Here the key and the MAC are right, but "ann" does not have the form of a player id, and a
  // valid signature does not make up for that.
  EXPECT_EQ(fault_of(read_token(keys, first_format_token(old_key, "ann"), kClock)),
            TokenFault::NotSigned);
  // Dropping this key ends the first format at once, before its day; the fault then is NotSigned,
  // as for other dropped keys.
  keys.by_id.erase(kFirstFormatKeyId);
  EXPECT_EQ(fault_of(read_token(keys, token, kClock)), TokenFault::NotSigned);
}

}  // namespace
}  // namespace server
