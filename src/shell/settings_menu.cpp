/*
 * Runs the settings menu, the like and share buttons and the quit confirmation of the home screen.
 * The constructor has settings_layout build both hidden panels, keeps pointers to the nodes it
 * changes later, and ties each button to a handler. Handlers then work by switching panels'
 * visibility and by calling the services, hooks and saved state reached through h_. Sound lives in
 * h_.g.sound, and the switch is only a view of it, brought in line each time the menu opens.
 * Confirming a restart ends the life of this object, so that handler has a strict order.
 */
#include "shell/settings_menu.h"

#include <memory>

#include "platform/settings.h"
#include "shell/app.h"
#include "shell/settings_layout.h"
#include "shell/splash_screen.h"

namespace shell {

namespace {

// Panels that keep the back key from opening the quit confirmation.
constexpr const char* kBackKeyPanels[] = {"Node_settings", "Node_leaderboard", "Node_dailyGift",
                                          "Node_hammer",   "Node_swap",        "Node_adBreak"};

}  // namespace

// The panels are built first because the wiring below looks up their buttons. The menu, like and
// share buttons must already stand under the screen's root.
SettingsMenu::SettingsMenu(screen::Home& home, App& app) : h_(home), app_(app) {
  Node_settings = settings_layout::build_settings(*h_.root);
  Node_restartDialog = Node_settings->require("Node_restartDialog");
  btn_sound = Node_settings->require("btn_sound");
  lbl_version = Node_settings->require("lbl_version");
  Node_backButton = settings_layout::build_quit(*h_.root);

  // The stored callback copies this and the member pointer, so it outlives the local helper but
  // needs this object to stay alive and in place while the buttons can be pressed.
  auto wire = [this](scene::Node& from, const char* name, void (SettingsMenu::*handler)()) {
    from.require(name)->on_pressed = [this, handler] { (this->*handler)(); };
  };
  scene::Node& screen = *h_.root;
  wire(screen, "btn_menu", &SettingsMenu::_on_btn_menu_pressed);
  wire(screen, "btn_like", &SettingsMenu::_on_btn_like_pressed);
  wire(screen, "btn_share", &SettingsMenu::_on_btn_share_pressed);
  wire(*Node_settings, "btn_settings_back", &SettingsMenu::_on_btn_settings_back_pressed);
  wire(*Node_settings, "btn_sound", &SettingsMenu::_on_btn_sound_toggled);
  wire(*Node_settings, "btn_contact", &SettingsMenu::_on_btn_contact_pressed);
  wire(*Node_settings, "btn_rate", &SettingsMenu::_on_btn_rate_pressed);
  wire(*Node_settings, "btn_restart1", &SettingsMenu::_on_btn_restart1_pressed);
  wire(*Node_settings, "btn_restart_yes", &SettingsMenu::_on_btn_restart_yes_pressed);
  wire(*Node_settings, "btn_restart_no", &SettingsMenu::_on_btn_restart_no_pressed);
  wire(*Node_backButton, "btn_quit_yes", &SettingsMenu::_on_btn_quit_yes_pressed);
  wire(*Node_backButton, "btn_quit_no", &SettingsMenu::_on_btn_quit_no_pressed);
}

// When either condition fails, share stays null, and the share button then only clicks.
void SettingsMenu::obtain_share() {
  if (!h_.game.tutorial() && h_.sv.system.has_share()) share = &h_.sv.system;
}

// If a listed panel is open, the key does nothing here: it neither closes that panel nor asks
// about quitting. A panel that is not found counts as closed. With the confirmation already open,
// a second press changes nothing.
void SettingsMenu::on_back() {
  for (const char* name : kBackKeyPanels) {
    const scene::Node* panel = h_.node(name);
    if (panel != nullptr && panel->shown()) return;
  }
  Node_backButton->visible = true;
}

void SettingsMenu::_on_btn_menu_pressed() {
  screen::Home::call(h_.hooks.submit_score);
  h_.play("click");
  // The switch is inverted against the setting: sound 0 gives pressed = true and the text OFF.
  // pressed must be set before show_sound(), which reads it.
  btn_sound->pressed = h_.g.sound == 0;
  settings_layout::show_sound(*btn_sound);
  Node_settings->visible = true;
  lbl_version->text = "V" + h_.g.version;
}

void SettingsMenu::_on_btn_settings_back_pressed() {
  // Hiding the dialog along with the menu keeps it from being still open the next time the menu is
  // shown.
  Node_restartDialog->visible = false;
  h_.play("click");
  Node_settings->visible = false;
}

void SettingsMenu::_on_btn_sound_toggled() {
  // The rows above the restart dialog stay in reach while it is open, so their handlers close it
  // first; using one of them counts as dropping the restart.
  Node_restartDialog->visible = false;
  if (btn_sound->pressed) {
    h_.g.sound = 0;
  } else {
    h_.play("click");
    h_.g.sound = 1;
  }
  // Saved after the flag has changed, so the new choice is what gets stored.
  h_.game_data.save_game(h_.g);
  settings_layout::show_sound(*btn_sound);
}

void SettingsMenu::_on_btn_contact_pressed() {
  Node_restartDialog->visible = false;
  h_.play("click");
  h_.sv.system.open_url(std::string("mailto:") + settings::kSupportMail);
}

void SettingsMenu::_on_btn_rate_pressed() {
  Node_restartDialog->visible = false;
  h_.play("click");
  h_.sv.system.open_url(h_.g.uri_om);
}

// Opens the same address as the rate row, but needs no dialog closed since it sits outside the
// menu.
void SettingsMenu::_on_btn_like_pressed() {
  h_.play("click");
  h_.sv.system.open_url(h_.g.uri_om);
}

void SettingsMenu::_on_btn_share_pressed() {
  h_.play("click");
  if (share == nullptr) return;
  share->share("Share the game with friends", settings::kShareSubject,
               "CHECK THIS GAME OUT:\n" + h_.g.uri_om);
}

void SettingsMenu::_on_btn_restart1_pressed() {
  h_.play("click");
  Node_restartDialog->visible = true;
}

void SettingsMenu::_on_btn_restart_no_pressed() {
  h_.play("click");
  Node_restartDialog->visible = false;
}

// The reset hook has to run before the screen changes, while the home screen it belongs to still
// exists.
void SettingsMenu::_on_btn_restart_yes_pressed() {
  Node_restartDialog->visible = false;
  Node_settings->visible = false;
  screen::Home::call(h_.hooks.restart_reset);
  // This screen, and this menu with it, is discarded here: nothing may follow.
  app_.change_screen(std::make_unique<SplashScreen>(app_));
}

void SettingsMenu::_on_btn_quit_yes_pressed() {
  h_.sv.system.quit();
}

void SettingsMenu::_on_btn_quit_no_pressed() {
  Node_backButton->visible = false;
}

nlohmann::json SettingsMenu::fields() const {
  return {{"share", share != nullptr}};
}

}  // namespace shell
