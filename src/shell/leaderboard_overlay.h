#pragma once

#include <string>
#include <vector>

#include "platform/leaderboard_view.h"
#include "scene/node.h"

namespace shell {

class App;

// A game service's leaderboard screen: a ranked list drawn over the whole
// app, closed by a tap anywhere or the back key. It also carries the
// service's results onto the app's clock.
class LeaderboardOverlay : public platform::LeaderboardView {
 public:
  static constexpr const char* kName = "LocalLeaderboard";
  // Rows shown; a player ranked below them gets a row of their own.
  static constexpr std::size_t kRows = 10;

  LeaderboardOverlay(App& app, platform::ViewedGameServices& services);
  ~LeaderboardOverlay() override;
  LeaderboardOverlay(const LeaderboardOverlay&) = delete;
  LeaderboardOverlay& operator=(const LeaderboardOverlay&) = delete;

  void show_scores(const std::vector<platform::ScoreEntry>& ranked,
                   const std::string& player) override;
  // Takes the list away; false when none was shown.
  bool close();

 private:
  App& app_;
  platform::ViewedGameServices& services_;
  scene::Node* node_ = nullptr;
};

}  // namespace shell
