/*
 * Runs the moving of a game between devices, by code or by file, and the offer of a game the
 * server holds further along. Button handlers start a request on transfer_, and its answers come
 * back through the on_ callbacks, which write to the menu's labels. A redeemed code, an accepted
 * offer and an imported file all end in take_up(), which replaces the game and then the whole
 * screen. transfer_ may be null, in which case the code buttons point to the file instead.
 */
#include "shell/device_menu.h"

#include <memory>

#include "screen/game_file.h"
#include "shell/app.h"
#include "shell/device_layout.h"
#include "shell/splash_screen.h"

namespace shell {

namespace {

// The keypad's display, its limit on typing and the check on OK all use this length.
constexpr std::size_t kCodeLength = 8;
// What a line of the menu's message holds at its font.
constexpr std::size_t kLineChars = 38;

// The message broken at spaces into lines that fit the card.
std::string in_lines(const std::string& message, std::size_t width) {
  std::string out;
  std::size_t line = 0;
  std::size_t at = 0;
  while (at < message.size()) {
    const std::size_t space = message.find(' ', at);
    const std::size_t end = space == std::string::npos ? message.size() : space;
    const std::size_t word = end - at;
    // The 1 is the space before the word. At width 38 with 30 on the line, a word of 7 still fits
    // and one of 8 starts a new line. A word longer than the width is not split, and gets a line
    // to itself.
    if (line > 0 && line + 1 + word > width) {
      out += '\n';
      line = 0;
    } else if (line > 0) {
      out += ' ';
      ++line;
    }
    out += message.substr(at, word);
    line += word;
    at = end + 1;
  }
  return out;
}

}  // namespace

DeviceMenu::DeviceMenu(screen::Home& home, App& app)
    : h_(home), app_(app), transfer_(home.sv.game_services.transfer()) {
  scene::Node& screen = *h_.root;
  Node_device = device_layout::build_menu(screen);
  Node_codeEntry = device_layout::build_code_entry(screen);
  Node_gameAhead = device_layout::build_offer(screen);
  lbl_transfer_code = Node_device->require("lbl_transfer_code");
  lbl_device_message = Node_device->require("lbl_device_message");
  lbl_code_typed = Node_codeEntry->require("lbl_code_typed");
  lbl_game_ahead = Node_gameAhead->require("lbl_game_ahead");

  auto wire = [this](scene::Node& from, const char* name, void (DeviceMenu::*handler)()) {
    from.require(name)->on_pressed = [this, handler] { (this->*handler)(); };
  };
  // btn_device is looked up from the screen, not from the panels built above, so it has to be
  // there before this menu is made.
  wire(screen, "btn_device", &DeviceMenu::_on_btn_device_pressed);
  wire(*Node_device, "btn_move_out", &DeviceMenu::_on_btn_move_out_pressed);
  wire(*Node_device, "btn_code_in", &DeviceMenu::_on_btn_code_in_pressed);
  wire(*Node_device, "btn_export", &DeviceMenu::_on_btn_export_pressed);
  wire(*Node_device, "btn_import", &DeviceMenu::_on_btn_import_pressed);
  wire(*Node_device, "btn_device_back", &DeviceMenu::_on_btn_device_back_pressed);
  wire(*Node_codeEntry, "btn_code_ok", &DeviceMenu::_on_btn_code_ok_pressed);
  wire(*Node_codeEntry, "btn_code_cancel", &DeviceMenu::_on_btn_code_cancel_pressed);
  wire(*Node_gameAhead, "btn_ahead_load", &DeviceMenu::_on_btn_ahead_load_pressed);
  wire(*Node_gameAhead, "btn_ahead_keep", &DeviceMenu::_on_btn_ahead_keep_pressed);
  for (const char key : device_layout::kKeys) {
    Node_codeEntry->require(std::string("btn_key_") + key)->on_pressed = [this, key] { type(key); };
  }
  Node_codeEntry->require("btn_key_erase")->on_pressed = [this] { type('\b'); };
  // Done last, so that an answer arriving from here on finds the panels and labels set.
  if (transfer_ != nullptr) transfer_->listen(this);
}

// Takes the listener back, so that no answer still on its way calls into a destroyed menu. This
// matters on each change of screen, take_up()'s own included.
DeviceMenu::~DeviceMenu() {
  if (transfer_ != nullptr) transfer_->listen(nullptr);
}

void DeviceMenu::say(const std::string& message) {
  lbl_device_message->text = in_lines(message, kLineChars);
}

void DeviceMenu::_on_btn_device_pressed() {
  h_.play("click");
  lbl_transfer_code->text.clear();
  say("");
  Node_device->visible = true;
}

void DeviceMenu::_on_btn_device_back_pressed() {
  h_.play("click");
  Node_device->visible = false;
}

void DeviceMenu::_on_btn_move_out_pressed() {
  h_.play("click");
  lbl_transfer_code->text.clear();
  if (transfer_ == nullptr) {
    say("Moving a game needs the online leaderboard. Save it to a file instead.");
    return;
  }
  say("Asking the server for a code...");
  transfer_->make_code();
}

void DeviceMenu::on_transfer_code(const std::string& code, const std::string& error) {
  // An empty code means the request failed, and the error is then the text to show.
  if (code.empty()) {
    say(error);
    return;
  }
  // Shown in two halves for easier copying: "ABCD2345" reads "ABCD 2345".
  lbl_transfer_code->text = code.substr(0, 4) + " " + code.substr(4);
  say("On the other device: Settings, Another device, I have a code. "
      "The code works once, within 10 minutes.");
}

void DeviceMenu::_on_btn_code_in_pressed() {
  h_.play("click");
  if (transfer_ == nullptr) {
    say("A code needs the online leaderboard. Load the game from a file instead.");
    return;
  }
  typed_.clear();
  show_typed();
  Node_codeEntry->visible = true;
}

void DeviceMenu::type(char key) {
  h_.play("click");
  if (key == '\b') {
    if (!typed_.empty()) typed_.pop_back();
  } else if (typed_.size() < kCodeLength) {
    typed_ += key;
  }
  show_typed();
}

void DeviceMenu::show_typed() {
  // Places not yet typed show as underscores: "AB2" is padded to "AB2_____" and shown as "AB2_
  // ____".
  std::string shown = typed_ + std::string(kCodeLength - typed_.size(), '_');
  lbl_code_typed->text = shown.substr(0, 4) + " " + shown.substr(4);
}

void DeviceMenu::_on_btn_code_cancel_pressed() {
  h_.play("click");
  Node_codeEntry->visible = false;
}

void DeviceMenu::_on_btn_code_ok_pressed() {
  h_.play("click");
  // A short code leaves the keypad open to be finished. transfer_ needs no null check below,
  // because the keypad is opened only by _on_btn_code_in_pressed(), which returns early when there
  // is none.
  if (typed_.size() != kCodeLength) return;
  Node_codeEntry->visible = false;
  say("Asking the server for the game...");
  transfer_->redeem_code(typed_);
}

void DeviceMenu::on_code_redeemed(const platform::RedeemedCode& redeemed) {
  if (!redeemed.ok) {
    say(redeemed.error);
    return;
  }
  if (!redeemed.game) {
    say("Signed in as the player of the other device. The server holds no game of theirs yet, "
        "so this one plays on.");
    return;
  }
  take_up(redeemed.game->log);
}

void DeviceMenu::on_game_ahead(const platform::HeldGame& game) {
  // Kept whole until the player chooses: loading needs its log, and declining hands the game
  // itself back to transfer_.
  offered_ = game;
  lbl_game_ahead->text =
      in_lines("The server holds your game further along, at turn " + std::to_string(game.turns) +
                   ", played on another device. Load it? This device's copy is kept aside.",
               kLineChars);
  Node_gameAhead->visible = true;
}

void DeviceMenu::_on_btn_ahead_keep_pressed() {
  h_.play("click");
  Node_gameAhead->visible = false;
  if (offered_ && transfer_ != nullptr) transfer_->decline(*offered_);
  offered_.reset();
}

void DeviceMenu::_on_btn_ahead_load_pressed() {
  h_.play("click");
  if (!offered_) return;
  // A copy, because a take_up() that succeeds discards this menu and offered_ with it. For the
  // same reason the next line touches a member only when the result is false.
  const std::string log = offered_->log;
  if (!take_up(log)) Node_gameAhead->visible = false;
}

void DeviceMenu::_on_btn_export_pressed() {
  h_.play("click");
  lbl_transfer_code->text.clear();
  if (!h_.game.logged()) {
    say("This game began before its choices were kept, so it cannot go in a file. "
        "The next game can.");
    return;
  }
  const std::string text = screen::GameFile::text_of(h_.game.log(), h_.game.at_rest());
  if (!h_.sv.storage.write(screen::GameFile::kFileName, text)) {
    say("The file could not be written.");
    return;
  }
  say(std::string("Saved as ") + screen::GameFile::kFileName + " in " + h_.sv.storage.location() +
      ".");
}

void DeviceMenu::_on_btn_import_pressed() {
  h_.play("click");
  lbl_transfer_code->text.clear();
  const platform::ReadResult file =
      h_.sv.storage.read(screen::GameFile::kFileName, screen::GameFile::kMaxBytes);
  // Every status but Ok gets the same message, whether the file is absent or could not be read.
  if (file.status != platform::ReadResult::Status::Ok) {
    say(std::string("Put the file ") + screen::GameFile::kFileName + " in " +
        h_.sv.storage.location() + " first.");
    return;
  }
  take_up(file.text);
}

// The checks run before anything is replaced: a turn still running is refused first, then
// put_in_place() gives its reason for refusing the text, or nothing once the game is in place.
// Callers must not touch the menu after a true result.
bool DeviceMenu::take_up(const std::string& text) {
  if (h_.cycle_running()) {
    say("Let the turn end first.");
    return false;
  }
  if (const std::optional<std::string> refused =
          screen::GameFile::put_in_place(h_.sv, h_.g, text)) {
    h_.sv.log.line("Game not taken up: " + *refused);
    say(*refused);
    return false;
  }
  h_.sv.log.line("The game was taken up in place of this device's; its copy is kept aside");
  // This screen, and this menu with it, is discarded here: nothing may follow.
  app_.change_screen(std::make_unique<SplashScreen>(app_));
  return true;
}

}  // namespace shell
