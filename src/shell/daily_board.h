#pragma once

#include <memory>
#include <vector>

#include "platform/game_services.h"
#include "scene/node.h"

namespace shell {

class App;

// Today's daily board and the day before's, each with the player's own row,
// drawn over the app like the leaderboard and closed by a tap anywhere.
class DailyBoardPanel {
 public:
  static constexpr const char* kName = "DailyBoard";

  explicit DailyBoardPanel(App& app);
  ~DailyBoardPanel();
  DailyBoardPanel(const DailyBoardPanel&) = delete;
  DailyBoardPanel& operator=(const DailyBoardPanel&) = delete;

  // Asks the service for the boards; they are drawn when they come.
  void open(platform::GameServices& services);
  // Takes the panel away; false when none was shown.
  bool close();

 private:
  void show(const std::vector<platform::DailyBoard>& boards);

  App& app_;
  scene::Node* node_ = nullptr;
  // An answer that comes after this panel is gone finds it expired.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace shell
