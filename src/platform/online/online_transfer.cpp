/*
 * Moves a player and their game to another device by code, and reports when the server holds the
 * game in play further along. Each request is a job on the worker, which gets copies of what it
 * needs. The job returns a closure that pump() runs on the main loop, where the members are read
 * and changed. Results reach the transfer listener through tell().
 */
#include <functional>

#include "platform/online/json_fields.h"
#include "platform/online/log_stage.h"
#include "platform/online/online_game_services.h"

namespace platform {

namespace {

using nlohmann::json;

// The backup in an answer, when it holds one.
std::optional<HeldGame> held_of(const json& backup) {
  // The log is required, but a missing or non-integer turn count only becomes 0.
  if (!has_string(backup, "log")) return std::nullopt;
  const bool counted = backup.contains("turns") && backup["turns"].is_number_integer();
  return HeldGame{backup["log"].get<std::string>(), counted ? backup["turns"].get<int>() : 0};
}

// Only for comparing within one run: std::hash may give another value the next time the program
// starts.
std::size_t hash_of(const std::string& log) {
  return std::hash<std::string>{}(log);
}

}  // namespace

// The qualified name is needed, since a plain tell here would find this member and hide the
// namespace's function.
void OnlineGameServices::tell(std::function<void(TransferListener&)> what) {
  platform::tell(transfer_listener_, post_, std::move(what));
}

void OnlineGameServices::make_code() {
  if (!player_) {
    // The listener gets either a code or an error text, with the other one empty.
    tell([](TransferListener& l) {
      l.on_transfer_code("", "Play online once first: this device has no player yet.");
    });
    return;
  }
  // The token is copied on the main loop, so the worker never reads player_ while it may be
  // changing.
  worker_->queue([this, client = client_, token = player_->token] {
    ApiAnswer answer = client->make_transfer(token);
    return [this, answer = std::move(answer)] {
      if (answer.status == 201 && has_string(answer.body, "code")) {
        tell([code = answer.body["code"].get<std::string>()](TransferListener& l) {
          l.on_transfer_code(code, "");
        });
        return;
      }
      // A refusal is still an answer; only silence makes the server count as gone.
      if (!answer.answered()) lost(answer, "make a transfer code");
      log_.line("Game services: no transfer code (" + answer.reason() + ")");
      tell([](TransferListener& l) {
        l.on_transfer_code("", "The server could not make a code. Try again later.");
      });
    };
  });
}

void OnlineGameServices::redeem_code(const std::string& code) {
  worker_->queue([this, client = client_, code] {
    ApiAnswer answer = client->redeem_transfer(code);
    return [this, answer = std::move(answer)] { redeemed(answer); };
  });
}

void OnlineGameServices::redeemed(const ApiAnswer& answer) {
  const json& b = answer.body;
  // All three fields are checked before player_ is replaced, so a failed or partial answer leaves
  // the current player in place.
  if (answer.status != 200 || !has_string(b, "id") || !has_string(b, "displayName") ||
      !has_string(b, "token")) {
    if (!answer.answered()) lost(answer, "take the transfer code");
    log_.line("Game services: the transfer code was not taken (" + answer.reason() + ")");
    std::string error = "The server is not answering. Try again later.";
    // These two statuses blame the code; any other failure except 429, a 500 for example, keeps
    // the text above.
    if (answer.status == 404 || answer.status == 422)
      error = "That code is wrong, used or expired.";
    if (answer.status == 429) error = "Too many wrong codes. Try again later.";
    tell([error](TransferListener& l) { l.on_code_redeemed({false, std::nullopt, error}); });
    return;
  }
  player_ = Player{b["id"].get<std::string>(), b["displayName"].get<std::string>(),
                   b["token"].get<std::string>()};
  save();
  // Seeds issued to the device's player before are of no use to this one.
  seeds_->start_over(player_->id);
  // Comes after the new player is set and the pool has started over, so the old player's seeds
  // don't count as still in stock.
  top_up_seeds();
  log_.line("Game services: signed in as " + player_->display_name + " from another device");
  // A player without a backup is still redeemed; the listener then gets no game.
  const std::optional<HeldGame> game = b.contains("backup") ? held_of(b["backup"]) : std::nullopt;
  tell([game](TransferListener& l) { l.on_code_redeemed({true, game, ""}); });
}

void OnlineGameServices::decline(const HeldGame& game) {
  declined_ = hash_of(game.log);
}

void OnlineGameServices::check_ahead() {
  if (!player_ || !settings_.game_log) return;
  // The log is read here on the main loop; the job carries only the stage taken from it.
  const LogStage stage = stage_of_log(settings_.game_log());
  if (stage.ticket.empty()) return;
  worker_->queue([this, client = client_, token = player_->token, stage] {
    const ApiAnswer asked = client->backup_stage(token, stage.ticket, stage.events);
    const bool ahead = asked.ok() && asked.body.is_object() && asked.body.value("ahead", false);
    // The whole backup is fetched only once the server has said that its game is ahead.
    ApiAnswer held = ahead ? client->backup(token) : ApiAnswer{};
    return [this, held = std::move(held)] {
      if (held.answered()) found_ahead(held);
    };
  });
}

void OnlineGameServices::found_ahead(const ApiAnswer& held) {
  const std::optional<HeldGame> game = held.ok() ? held_of(held.body) : std::nullopt;
  if (!game) return;
  // While nothing was declined the empty optional equals no hash, so the game is offered. A
  // declined game is offered again once its log changes.
  if (declined_ == hash_of(game->log)) return;
  tell([game = *game](TransferListener& l) { l.on_game_ahead(game); });
}

}  // namespace platform
