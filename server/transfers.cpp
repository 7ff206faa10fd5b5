/*
 * Creates and redeems short-lived codes, stored in Redis under a keyed digest. make draws a code
 * and stores two entries, digest to player and player to digest; redeem looks up the digest and
 * deletes both. Each runs as one Lua script, which Redis executes atomically, so two devices
 * cannot both redeem the same code. The key prefixes stand in the scripts as well as in
 * transfer_code_key and player_key, and must change together.
 */
#include "server/transfers.h"

#include <sodium.h>

#include <array>
#include <cctype>

namespace server {

namespace {

// Keeps the codes' digests apart from every other use of the signing key.
constexpr std::string_view kContext = "blockrise transfer code ";

// KEYS: players, the player's code, the code. ARGV: id, the code's digest,
// seconds. Returns 1, or 0 for an unknown player.
constexpr const char* kMakeScript = R"lua(
if redis.call('HEXISTS', KEYS[1], ARGV[1]) == 0 then return 0 end
local before = redis.call('GET', KEYS[2])
if before then redis.call('DEL', 'blockrise:transfer:' .. before) end
redis.call('SET', KEYS[3], ARGV[1], 'EX', ARGV[3])
redis.call('SET', KEYS[2], ARGV[2], 'EX', ARGV[3])
return 1
)lua";

// KEYS: the code, the address's misses, players. ARGV: limit, seconds.
// Returns {0, ms left} over the limit, {1} a miss (counted), {2, id, name}.
constexpr const char* kRedeemScript = R"lua(
if tonumber(redis.call('GET', KEYS[2]) or '0') >= tonumber(ARGV[1]) then
  return {0, redis.call('PTTL', KEYS[2])}
end
local id = redis.call('GET', KEYS[1])
if not id then
  if redis.call('INCR', KEYS[2]) == 1 then redis.call('EXPIRE', KEYS[2], ARGV[2]) end
  return {1}
end
redis.call('DEL', KEYS[1], 'blockrise:transfer-of:' .. id)
return {2, id, redis.call('HGET', KEYS[3], id) or ''}
)lua";

// A keyed BLAKE2b hash, 32 bytes written as 64 hex digits. The exact characters count, so a typed
// code has to pass through typed_code first to match the stored one.
std::string digest_of(const SigningKey& key, std::string_view code) {
  const std::string message = std::string(kContext) + std::string(code);
  std::array<unsigned char, crypto_generichash_BYTES> digest{};
  crypto_generichash(digest.data(), digest.size(),
                     reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                     key.data(), key.size());
  std::array<char, crypto_generichash_BYTES * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  return hex.data();
}

std::string text_of(const redisReply* reply) {
  if (reply->type != REDIS_REPLY_STRING) throw StoreError("Redis answered an unexpected type");
  // Built with the length, since a Redis string may hold zero bytes.
  return std::string(reply->str, reply->len);
}

}  // namespace

std::string new_transfer_code() {
  std::string code;
  // randombytes_uniform draws each index evenly; a plain remainder over 31 characters would favour
  // some of them.
  for (std::size_t i = 0; i < kCodeLength; ++i)
    code += kCodeAlphabet[randombytes_uniform(static_cast<std::uint32_t>(kCodeAlphabet.size()))];
  return code;
}

std::optional<std::string> typed_code(std::string_view text) {
  // A code is typed from a screen: a few characters of spacing at most.
  if (text.size() > 2 * kCodeLength) return std::nullopt;
  std::string code;
  // "abcd-efgh" becomes "ABCDEFGH"; a 0 or an O gives nothing, with no guess at the character
  // meant.
  for (const char c : text) {
    if (c == ' ' || c == '-') continue;
    // std::toupper is undefined for a negative char, which a byte above 127 may be.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (kCodeAlphabet.find(upper) == std::string_view::npos) return std::nullopt;
    code += upper;
  }
  if (code.size() != kCodeLength) return std::nullopt;
  return code;
}

std::string transfer_code_key(const SigningKey& key, std::string_view code) {
  return "blockrise:transfer:" + digest_of(key, code);
}

std::string Transfers::player_key(std::string_view player_id) {
  return "blockrise:transfer-of:" + std::string(player_id);
}

std::optional<std::string> Transfers::make(std::string_view player_id) {
  const std::string code = new_transfer_code();
  // Stored under the player's key so that the next make can find and delete this code's entry.
  const std::string digest = digest_of(key_, code);
  const std::string seconds = std::to_string(kCodeSeconds);
  // The first three strings become KEYS and the rest ARGV, both in the order the script reads
  // them.
  const Reply reply = store_.eval(kMakeScript,
                                  {Store::kPlayersKey, player_key(player_id),
                                   transfer_code_key(key_, code), player_id, digest, seconds},
                                  3, true);
  if (reply->type != REDIS_REPLY_INTEGER) throw StoreError("Redis answered an unexpected type");
  // For a player missing from the players hash the script returns 0 before it writes anything.
  if (reply->integer != 1) return std::nullopt;
  return code;
}

// Only the first miss sets the counter's expiry, so later ones do not prolong it. With a limit of
// 5, the fifth miss still answers Unknown and the sixth try OverLimit, which leaves the code
// itself in place.
Redeemed Transfers::redeem(std::string_view code, const Counter& misses) {
  const std::string limit = std::to_string(misses.limit);
  const std::string seconds = std::to_string(misses.seconds);
  const Reply reply = store_.eval(
      kRedeemScript,
      {transfer_code_key(key_, code), misses.key, Store::kPlayersKey, limit, seconds}, 3);
  if (reply->type != REDIS_REPLY_ARRAY || reply->elements == 0 ||
      reply->element[0]->type != REDIS_REPLY_INTEGER)
    throw StoreError("Redis answered an unexpected shape");
  switch (reply->element[0]->integer) {
    case 0:
      if (reply->elements != 2) throw StoreError("Redis answered an unexpected shape");
      // PTTL answers a negative number for a key that is gone or has no expiry; that becomes 0.
      return {Redeemed::Outcome::OverLimit, {}, {}, std::max(reply->element[1]->integer, 0LL)};
    case 1:
      return {};
    case 2:
      if (reply->elements != 3) throw StoreError("Redis answered an unexpected shape");
      // The name is empty when the players hash has no entry for the id.
      return {Redeemed::Outcome::Player, text_of(reply->element[1]), text_of(reply->element[2]), 0};
    default:
      throw StoreError("Redis answered an unexpected shape");
  }
}

}  // namespace server
