/*
 * Carries the transfer of a game between the game and the page. Requests go out by method name
 * through one JavaScript call that returns nothing; the page's answers arrive later as separate
 * calls and are passed to the single transfer listener.
 */
#include <emscripten.h>

#include <functional>

#include "web/page_game_services.h"

namespace {

// When the page has no gameServices or lacks the named method, the request is dropped silently and
// no answer follows.
EM_JS(void, js_transfer_call, (const char* what, const char* text), {
  const s = Module.gameServices;
  if (s && typeof s[UTF8ToString(what)] == 'function') s[UTF8ToString(what)](UTF8ToString(text));
});

std::size_t hash_of(const std::string& log) {
  return std::hash<std::string>{}(log);
}

}  // namespace

namespace web {

void PageGameServices::tell(std::function<void(platform::TransferListener&)> what) {
  platform::tell(transfer_listener_, post_, std::move(what));
}

void PageGameServices::make_code() {
  js_transfer_call("makeCode", "");
}

void PageGameServices::redeem_code(const std::string& code) {
  js_transfer_call("redeemCode", code.c_str());
}

void PageGameServices::decline(const platform::HeldGame& game) {
  declined_ = hash_of(game.log);
}

void PageGameServices::transfer_code(const std::string& code, const std::string& error) {
  tell([code, error](platform::TransferListener& l) { l.on_transfer_code(code, error); });
}

void PageGameServices::code_redeemed(const platform::RedeemedCode& redeemed) {
  tell([redeemed](platform::TransferListener& l) { l.on_code_redeemed(redeemed); });
}

void PageGameServices::game_ahead(const platform::HeldGame& game) {
  // An empty declined_ equals no hash, so until a refusal each game is told. Only the latest
  // refusal is kept, and a changed log normally hashes differently and is offered again.
  if (declined_ == hash_of(game.log)) return;
  tell([game](platform::TransferListener& l) { l.on_game_ahead(game); });
}

}  // namespace web
