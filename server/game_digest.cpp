/*
 * Hashes a game's seed, balance and events with libsodium's generic hash and returns hex digests,
 * one for a leading part of the events and one for them all. digest_game feeds one running state
 * in a fixed order, and hex_of finishes a copy of it, so hashing can go on after the prefix is
 * read off.
 */
#include "server/game_digest.h"

#include <sodium.h>

#include <array>
#include <cstdint>

namespace server {

namespace {

using Digest = std::array<unsigned char, crypto_generichash_BYTES>;
constexpr std::string_view kContext = "blockrise game\n";

// Most significant byte first, whatever the machine's own order: 258 gives six zero bytes, then 1
// and 2.
void put_u64(crypto_generichash_state& state, std::uint64_t value) {
  std::array<unsigned char, 8> bytes{};
  for (int i = 7; i >= 0; --i, value >>= 8) bytes[i] = static_cast<unsigned char>(value & 0xFF);
  crypto_generichash_update(&state, bytes.data(), bytes.size());
}

// The event's kind and its four numbers: the same event, the same bytes.
void put_event(crypto_generichash_state& state, const rules::Event& e) {
  std::array<unsigned char, 1 + 4 * 4> bytes{};
  bytes[0] = static_cast<unsigned char>(e.kind);
  const std::array<int, 4> numbers{e.a, e.b, e.c, e.d};
  for (size_t i = 0; i < numbers.size(); ++i) {
    const auto n = static_cast<std::uint32_t>(numbers[i]);
    for (size_t k = 0; k < 4; ++k)
      bytes[1 + 4 * i + k] = static_cast<unsigned char>(n >> (24 - 8 * k));
  }
  crypto_generichash_update(&state, bytes.data(), bytes.size());
}

std::string hex_of(crypto_generichash_state state) {
  Digest digest{};
  crypto_generichash_final(&state, digest.data(), digest.size());
  std::string hex(digest.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  hex.pop_back();
  return hex;
}

}  // namespace

GameDigests digest_game(const rules::GameLog& log, std::size_t prefix_events) {
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES);
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(kContext.data()),
                            kContext.size());
  put_u64(state, log.seed);
  put_u64(state, static_cast<std::uint64_t>(log.balance));
  GameDigests out;
  for (size_t i = 0; i < log.events.size(); ++i) {
    // Taken before event i goes in, so a prefix of 0 covers the seed and balance alone.
    if (i == prefix_events) out.prefix = hex_of(state);
    put_event(state, log.events[i]);
  }
  out.whole = hex_of(state);
  // The loop never sees i equal to the event count, so a prefix of the whole log is set here; a
  // longer one stays empty.
  if (prefix_events == log.events.size()) out.prefix = out.whole;
  return out;
}

}  // namespace server
