/*
 * Serves a player's kept game to its devices and hands a player over to another device by a short
 * code. Each handler first settles who is asking or parses the body, and answers a Refusal as soon
 * as a step fails. Only then does it ask the limiter about the address, so a malformed body is
 * refused before that call. What is left goes to Backups or Transfers, both built on the shared
 * store for the one request.
 */
#include <chrono>

#include "server/api.h"
#include "server/backups.h"
#include "server/fields.h"
#include "server/submission.h"
#include "server/tickets.h"
#include "server/tokens.h"
#include "server/transfers.h"

namespace server {

namespace {

// The part of a backup that backup, backup_stage and redeem_transfer all answer. The log is left
// for the callers to add, so that backup_stage can answer without it. Each inner pair starts with
// a string, which makes nlohmann build an object and not an array.
nlohmann::json stage_json(const GameStage& stage) {
  return {{"issue", stage.issue}, {"events", stage.events}, {"turns", stage.turns}};
}

}  // namespace

Api::Outcome Api::backup(const http::Request& req) {
  auto player = signed_in_player(req);
  // The variant holds either a refusal or the player's id. Once the refusal has returned, the
  // std::get<std::string> further down cannot throw; the other handlers rely on the same order.
  if (auto* refusal = std::get_if<Refusal>(&player)) return *refusal;
  if (const Verdict v = limiter_.allow_address(req.remote_address); !v.allowed)
    return Refusal{429, kAddressOverRate, v.retry_after.count()};
  const std::optional<Backup> held = Backups(store_).read(std::get<std::string>(player));
  if (!held) return Refusal{404, "the server holds no game of this player"};
  nlohmann::json body = stage_json(held->stage);
  body["log"] = held->log;
  return Answer{200, std::move(body)};
}

Api::Outcome Api::backup_stage(const http::Request& req) {
  auto player = signed_in_player(req);
  if (auto* refusal = std::get_if<Refusal>(&player)) return *refusal;
  const std::string& player_id = std::get<std::string>(player);
  // A game on a seed of the server's says how far it goes; one on a local
  // seed, or none, asks only what the server holds.
  const bool compared = !req.body.empty() && req.body != "{}";
  // Stays empty when nothing is compared, which alone makes "ahead" false below.
  std::optional<Ticket> ticket;
  long long events = 0;
  if (compared) {
    auto object = read_object(req.body, {"ticket", "events"});
    if (auto* refusal = std::get_if<Refusal>(&object)) return *refusal;
    const nlohmann::json& fields = std::get<nlohmann::json>(object);
    auto text = string_member(fields, "ticket");
    if (auto* refusal = std::get_if<Refusal>(&text)) return *refusal;
    auto count = integer_member(fields, "events");
    if (auto* refusal = std::get_if<Refusal>(&count)) return *refusal;
    events = std::get<long long>(count);
    // Must come before the cast to std::size_t below: -1 would turn into the largest value there,
    // and no backup of the same issue would count as ahead.
    if (events < 0) return Refusal{422, "events must not be negative"};
    ticket = read_ticket(secrets_.signing_key, std::get<std::string>(text));
    if (!ticket) return Refusal{422, "the ticket is not the server's"};
    // A good signature only shows that the server made the ticket. The issue compared below has to
    // come from this player's own game.
    if (ticket->player_id != player_id) return Refusal{422, "the ticket is another player's"};
  }
  if (const Verdict v = limiter_.allow_address(req.remote_address); !v.allowed)
    return Refusal{429, kAddressOverRate, v.retry_after.count()};
  const std::optional<GameStage> held = Backups(store_).stage(player_id);
  nlohmann::json body = held ? stage_json(*held) : nlohmann::json::object();
  // With a backup at issue 7 and 40 events, a ticket of issue 7 with 30 events gives true, and
  // with 40 gives false, as a tie is not ahead. A ticket of issue 8 gives false whatever its
  // events. Without a backup the body is just "ahead": false.
  body["ahead"] = held && ticket && held->beyond(ticket->issue, static_cast<std::size_t>(events));
  return Answer{200, std::move(body)};
}

Api::Outcome Api::make_transfer(const http::Request& req) {
  auto player = signed_in_player(req);
  if (auto* refusal = std::get_if<Refusal>(&player)) return *refusal;
  if (!req.body.empty()) {
    auto object = read_object(req.body, {});
    if (auto* refusal = std::get_if<Refusal>(&object)) return *refusal;
  }
  if (const Verdict v = limiter_.allow_address(req.remote_address); !v.allowed)
    return Refusal{429, kAddressOverRate, v.retry_after.count()};
  const std::optional<std::string> code =
      Transfers(store_, secrets_.signing_key).make(std::get<std::string>(player));
  if (!code) return Refusal{401, "the token names a player this server does not know"};
  return Answer{201, {{"code", *code}, {"expiresIn", kCodeSeconds}}};
}

// Needs no signed-in player: the code alone decides whose id and token are answered. That is why
// wrong codes are counted by address, the only thing known about the sender.
Api::Outcome Api::redeem_transfer(const http::Request& req) {
  auto object = read_object(req.body, {"code"});
  if (auto* refusal = std::get_if<Refusal>(&object)) return *refusal;
  auto text = string_member(std::get<nlohmann::json>(object), "code");
  if (auto* refusal = std::get_if<Refusal>(&text)) return *refusal;
  const std::optional<std::string> code = typed_code(std::get<std::string>(text));
  if (!code) {
    return Refusal{422, "a transfer code is " + std::to_string(kCodeLength) + " characters of " +
                            std::string(kCodeAlphabet)};
  }
  if (const Verdict v = limiter_.allow_address(req.remote_address); !v.allowed)
    return Refusal{429, kAddressOverRate, v.retry_after.count()};
  // The key carries the address and not the code, so different codes tried from one address share
  // one counter.
  const Counter misses{"blockrise:rate:transfer-misses:" + req.remote_address,
                       settings_.transfer_misses.requests, settings_.transfer_misses.seconds};
  const Redeemed redeemed = Transfers(store_, secrets_.signing_key).redeem(*code, misses);
  switch (redeemed.outcome) {
    case Redeemed::Outcome::OverLimit:
      // Rounds milliseconds up to whole seconds: 1 gives 1, and 1001 gives 2. The max turns 0 into
      // 1, so a client is never told to retry after no time.
      return Refusal{429, "too many wrong transfer codes from this address; try again later",
                     std::max(1LL, (redeemed.retry_after_ms + 999) / 1000)};
    case Redeemed::Outcome::Unknown:
      return Refusal{404, "no such transfer code: it is mistyped, used, or older than 10 minutes"};
    case Redeemed::Outcome::Player:
      break;
  }
  // Can only be asked after redeem, which is what names the player. It must stay ahead of
  // sign_token, or a revoked player would get a fresh token.
  if (store_.revoked(redeemed.player_id, {})) return Refusal{401, "the player was revoked"};
  // Whole seconds since 1970, with each day counted as 86400 seconds: 30 token days would add
  // 2592000.
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  const std::int64_t expires_at =
      (now + std::chrono::days(settings_.token_days)).time_since_epoch().count();
  nlohmann::json body = {{"id", redeemed.player_id},
                         {"displayName", redeemed.display_name},
                         {"token", sign_token(secrets_.token_keys, redeemed.player_id, expires_at)},
                         {"backup", nullptr}};
  // "backup" stays null when nothing is held. The stage is assigned before the log because that
  // assignment replaces the whole value and would drop a log set earlier.
  if (const std::optional<Backup> held = Backups(store_).read(redeemed.player_id)) {
    body["backup"] = stage_json(held->stage);
    body["backup"]["log"] = held->log;
  }
  return Answer{200, std::move(body)};
}

}  // namespace server
