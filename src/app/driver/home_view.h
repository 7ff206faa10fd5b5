#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "scene/node.h"
#include "screen/home.h"
#include "shell/app.h"

namespace shell {
class HomeScreen;
}

namespace app {

// The game screen as a player sees it: its panels and buttons by name,
// looked up once per screen (a part that is not built yet is simply
// absent), and the questions a player asks of them.
class HomeView {
 public:
  // The nodes a player looks for; each name in kPaths below.
  enum Key : std::size_t {
    GameOver1,
    Continue,
    GameOverNo,
    GameOver2,
    Restart,
    PopupHolder,
    NewMax,
    NewMaxYes,
    NewMin,
    NewMinYes,
    PlayAdPanel,
    PlayAdBack,
    AdBreak,
    RewardedAnim,
    Hammer,
    HammerPanel,
    HammerBack,
    Swap,
    SwapPanel,
    SwapBack,
    Undo,
    PlayAd,
    DailyGift,
    RedMark,
    GiftPanel,
    GiftStop,
    GiftClaim,
    GiftBack,
    Menu,
    Settings,
    SettingsBack,
    Restart1,
    RestartYes,
    QuitPanel,
    QuitNo,
    Ranking,
    Leaderboard,
    LeaderboardBack,
    Start,
    StartButton,
    kKeys
  };

  explicit HomeView(shell::App& app) : app_(app) {}

  // Follows the app to its current screen; false while that is not the game screen.
  bool refresh();
  // Forgets the looked-up nodes; the next refresh looks them up afresh.
  void forget() { screen_ = nullptr; }

  screen::Home& home() const { return *home_; }
  scene::Node* get(Key k) const { return nodes_[k]; }
  scene::Node* lane(int lane) const;
  scene::Node* cell(int lane, int row) const;
  // The new-block popup while one is held, else null.
  scene::Node* popup() const;

  // Shown with all its ancestors.
  bool shown(Key k) const;
  // Shown and enabled: a tap would do something.
  bool tappable(Key k) const;
  bool tappable(const scene::Node* n) const;

  // Any lane button a finger could use.
  bool lanes_enabled() const;
  // Every lane hold outstanding waits for something on screen (the offer,
  // the popup, a notice, a tool's panel, a video) that the player or the
  // advert must answer. Holds that end by themselves (a turn, an undo, the
  // presentation, the advert break's waits) never count as waiting, so one
  // left behind shows as lanes off for good.
  bool lanes_held_by_what_is_shown(bool video_showing) const;
  // The screen's shown panels, the lane holds and the turn's flags, for a report.
  std::string describe() const;
  // Whether a shot into the lane would land or hit.
  bool lane_takes(int lane) const;

 private:
  shell::App& app_;
  const shell::HomeScreen* screen_ = nullptr;
  screen::Home* home_ = nullptr;
  std::array<scene::Node*, kKeys> nodes_{};
};

}  // namespace app
