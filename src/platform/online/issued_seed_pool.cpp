/*
 * Keeps the seeds a server issued in a queue that is mirrored in one JSON file. The constructor
 * fills the queue from the entry under this server's address when it belongs to the current
 * player, take() removes from the front, add() appends at the back, and both end in save(). The
 * object of all pools stays in memory, because save() rewrites the whole file and must carry the
 * other servers' entries along.
 */
#include "platform/online/issued_seed_pool.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <utility>

#include "platform/online/json_fields.h"

namespace platform {

namespace {

using nlohmann::json;

// The server's tickets are base64url and shorter than a log's header allows.
constexpr std::size_t kMaxTicket = 512;

// A pool's or an answer's seed, or nothing when it is not one the server issues.
std::optional<IssuedSeed> seed_of(const json& entry) {
  if (!entry.is_object() || !has_string(entry, "seed") || !has_string(entry, "ticket"))
    return std::nullopt;
  const std::string& hex = entry["seed"].get_ref<const std::string&>();
  const std::string& ticket = entry["ticket"].get_ref<const std::string&>();
  std::uint64_t seed = 0;
  // Sixteen hex digits fill 64 bits exactly, so an accepted text cannot overflow. The end check
  // refuses texts such as "12345678xyz00000", where parsing stops after eight digits.
  const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), seed, 16);
  if (hex.size() != 16 || error != std::errc() || end != hex.data() + hex.size())
    return std::nullopt;
  if (ticket.size() > kMaxTicket ||
      ticket.find_first_not_of(
          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") != std::string::npos)
    return std::nullopt;
  return IssuedSeed{seed, ticket};
}

json json_of(const IssuedSeed& seed) {
  // Sixteen digits and the closing null. The padding matters: seed 255 becomes 00000000000000ff,
  // while a bare ff would fail the length check in seed_of at the next start.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016" PRIx64, seed.seed);
  return {{"seed", hex}, {"ticket", seed.ticket}};
}

}  // namespace

IssuedSeedPool::IssuedSeedPool(Storage& storage, Log& log, std::string url,
                               const std::string& player_id)
    : storage_(storage), log_(log), url_(std::move(url)), player_id_(player_id) {
  const ReadResult file = storage_.read(kFileName, kMaxBytes);
  if (file.status == ReadResult::Status::Missing) return;
  const json all =
      file.status == ReadResult::Status::Ok ? json::parse(file.text, nullptr, false) : json();
  // A failed read gives null and a failed parse a discarded value; neither is an object, so both
  // end here with an empty pool.
  if (!all.is_object() || !all.contains("pools") || !all["pools"].is_object()) {
    const bool aside = storage_.set_aside(kFileName, kSetAsideName);
    log_.line(std::string("Game services: ") + kFileName + " is damaged; " +
              (aside ? std::string("set aside as ") + kSetAsideName : "it could not be set aside") +
              ", new seeds are asked for");
    return;
  }
  pools_ = all["pools"];
  const auto mine = pools_.find(url_);
  // Tickets are the player's own: a pool of another player is of no use.
  if (player_id_.empty() || mine == pools_.end() || !mine->is_object() ||
      !has_string(*mine, "player") || (*mine)["player"] != player_id_ || !mine->contains("seeds") ||
      !(*mine)["seeds"].is_array())
    return;
  for (const json& entry : (*mine)["seeds"]) {
    // Unlike add(), loading skips a bad entry and keeps the rest.
    if (std::optional<IssuedSeed> seed = seed_of(entry)) seeds_.push_back(std::move(*seed));
  }
}

std::optional<IssuedSeed> IssuedSeedPool::take() {
  if (seeds_.empty()) return std::nullopt;
  IssuedSeed seed = std::move(seeds_.front());
  seeds_.pop_front();
  // Gone from the file before the game starts on it: a seed plays one game.
  save();
  return seed;
}

bool IssuedSeedPool::add(const json& answer) {
  if (!answer.is_object() || !answer.contains("seeds") || !answer["seeds"].is_array() ||
      answer["seeds"].empty())
    return false;
  // Collected apart first: if the third of three entries is bad, the two good ones are dropped
  // with it and seeds_ is unchanged.
  std::deque<IssuedSeed> issued;
  for (const json& entry : answer["seeds"]) {
    std::optional<IssuedSeed> seed = seed_of(entry);
    if (!seed) return false;
    issued.push_back(std::move(*seed));
  }
  for (IssuedSeed& seed : issued) seeds_.push_back(std::move(seed));
  save();
  return true;
}

void IssuedSeedPool::start_over(const std::string& player_id) {
  player_id_ = player_id;
  seeds_.clear();
  save();
}

void IssuedSeedPool::save() {
  if (!player_id_.empty()) {
    json seeds = json::array();
    for (const IssuedSeed& seed : seeds_) seeds.push_back(json_of(seed));
    pools_[url_] = {{"player", player_id_}, {"seeds", std::move(seeds)}};
  } else {
    // Only this server's entry goes; the pools of other addresses are written back as they were.
    pools_.erase(url_);
  }
  if (!storage_.write(kFileName, json{{"pools", pools_}}.dump(1)))
    log_.line(std::string("Game services: cannot write ") + kFileName + " in " +
              storage_.location() + "; the seeds last until the game closes");
}

}  // namespace platform
