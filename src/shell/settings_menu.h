#pragma once

#include <nlohmann/json.hpp>

#include "screen/home.h"

namespace shell {

class App;

// The settings menu (sound, contact, rating, restart), the share and like
// buttons, and the quit confirmation on the back key.
class SettingsMenu {
 public:
  SettingsMenu(screen::Home& home, App& app);

  // End of the start-up: outside the tutorial the share button gets the
  // share service, when the device has one.
  void obtain_share();
  // The phone's back key.
  void on_back();

  void _on_btn_menu_pressed();
  void _on_btn_settings_back_pressed();
  void _on_btn_sound_toggled();
  void _on_btn_contact_pressed();
  void _on_btn_rate_pressed();
  void _on_btn_like_pressed();
  void _on_btn_share_pressed();
  void _on_btn_restart1_pressed();
  void _on_btn_restart_yes_pressed();
  void _on_btn_restart_no_pressed();
  void _on_btn_quit_yes_pressed();
  void _on_btn_quit_no_pressed();

  nlohmann::json fields() const;

 private:
  screen::Home& h_;
  App& app_;
  scene::Node* Node_settings = nullptr;
  scene::Node* Node_restartDialog = nullptr;
  scene::Node* Node_backButton = nullptr;
  scene::Node* btn_sound = nullptr;
  scene::Node* lbl_version = nullptr;
  // The share handle: empty without a share service, and for a screen that started in the tutorial.
  platform::System* share = nullptr;
};

}  // namespace shell
