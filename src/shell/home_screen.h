/*
 * Declares the screen that owns the parts of the game and the Home they share. The parts are only
 * forward-declared and held by pointer, so including this header does not pull in theirs. They are
 * made in the private constructor and used from start() on.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "screen/home.h"
#include "shell/screen.h"

namespace board {
class Board;
class GameOver;
class Progression;
}  // namespace board
namespace rewards {
class AdFlows;
class Wallet;
class DailyGift;
}  // namespace rewards
namespace tools {
class Tools;
}

namespace shell {

class AfterTurn;
class StartPanel;
class Tutorial;
class SettingsMenu;
class DeviceMenu;
class Leaderboard;
class DailyRun;
class DailyEntry;

// The game screen, where all play happens: one part per area, sharing
// one context.
class HomeScreen : public Screen {
 public:
  explicit HomeScreen(App& app);
  // The daily run's game screen, on the run's own record, files and seed.
  HomeScreen(App& app, DailyRun& run);
  // Defined in the .cpp, where the parts' types are complete, as unique_ptr needs in order to
  // delete them.
  ~HomeScreen() override;
  void start() override;
  void on_back() override;
  nlohmann::json fields() const override;

  screen::Home& home() { return *home_; }

 private:
  // The common constructor; run is null for the main game.
  HomeScreen(App& app, data::Globals& g, platform::Services& sv, data::GameData& save,
             DailyRun* run);
  void take_up_what_is_owed();
  std::string unranked_note();
  // Needed beside the seed: a first game with seed 0 would otherwise match told_seed_ and never
  // get its note.
  bool told_unranked_ = false;
  std::uint64_t told_seed_ = 0;
  // Members are destroyed in reverse order, so home_ stays first to outlive the parts that refer
  // to it, and after_turn_ stays below the parts it uses.
  std::unique_ptr<screen::Home> home_;
  std::unique_ptr<board::Board> board_;
  std::unique_ptr<rewards::Wallet> wallet_;
  std::unique_ptr<StartPanel> start_panel_;
  std::unique_ptr<board::Progression> progression_;
  std::unique_ptr<board::GameOver> game_over_;
  std::unique_ptr<rewards::AdFlows> ad_flows_;
  std::unique_ptr<rewards::DailyGift> daily_gift_;
  std::unique_ptr<Tutorial> tutorial_;
  std::unique_ptr<SettingsMenu> settings_menu_;
  std::unique_ptr<DeviceMenu> device_menu_;
  std::unique_ptr<Leaderboard> leaderboard_;
  std::unique_ptr<tools::Tools> tools_;
  std::unique_ptr<AfterTurn> after_turn_;
  std::unique_ptr<DailyEntry> daily_entry_;
};

}  // namespace shell
