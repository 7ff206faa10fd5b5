#pragma once

#include <optional>
#include <string>

#include "platform/game_transfer.h"
#include "screen/home.h"

namespace shell {

class App;

// The game on another device, from the settings: a transfer code to move the
// player and their game, the code typed on the new device, the game saved to
// a file and loaded from one; and the offer of a game the server holds
// further along than this device's. A game taken from elsewhere is put in
// place of the device's (which is kept aside) and the game screen starts
// anew on it.
class DeviceMenu : public platform::TransferListener {
 public:
  DeviceMenu(screen::Home& home, App& app);
  ~DeviceMenu() override;
  DeviceMenu(const DeviceMenu&) = delete;
  DeviceMenu& operator=(const DeviceMenu&) = delete;

  void _on_btn_device_pressed();
  void _on_btn_move_out_pressed();
  void _on_btn_code_in_pressed();
  void _on_btn_export_pressed();
  void _on_btn_import_pressed();
  void _on_btn_device_back_pressed();
  void _on_btn_code_ok_pressed();
  void _on_btn_code_cancel_pressed();
  void _on_btn_ahead_load_pressed();
  void _on_btn_ahead_keep_pressed();

  void on_transfer_code(const std::string& code, const std::string& error) override;
  void on_code_redeemed(const platform::RedeemedCode& redeemed) override;
  void on_game_ahead(const platform::HeldGame& game) override;

 private:
  void type(char key);
  void show_typed();
  void say(const std::string& message);
  // Puts the game of `text` in place and starts the screen anew on it; false
  // (and says why) when it does not play.
  bool take_up(const std::string& text);

  screen::Home& h_;
  App& app_;
  platform::GameTransfer* transfer_ = nullptr;
  scene::Node* Node_device = nullptr;
  scene::Node* Node_codeEntry = nullptr;
  scene::Node* Node_gameAhead = nullptr;
  scene::Node* lbl_transfer_code = nullptr;
  scene::Node* lbl_device_message = nullptr;
  scene::Node* lbl_code_typed = nullptr;
  scene::Node* lbl_game_ahead = nullptr;
  std::string typed_;
  std::optional<platform::HeldGame> offered_;
};

}  // namespace shell
