#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/leaderboard_view.h"
#include "platform/listener_list.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace platform {

// A game-services platform on this computer: the local player signs in
// under their system user name, and each leaderboard keeps the best score
// of each player, top 100, in a small JSON file in the app's data folder.
// Results are reported through `post`, so they reach the game on its main loop.
class LocalGameServices : public ViewedGameServices {
 public:
  static constexpr const char* kFileName = "leaderboard.json";
  static constexpr const char* kSetAsideName = "leaderboard.damaged.json";
  static constexpr std::size_t kMaxBytes = 256 * 1024;
  static constexpr std::size_t kTop = 100;

  // Reads the file; a damaged one is set aside with one log line.
  LocalGameServices(Storage& storage, Log& log, std::string player);

  void attach(LeaderboardView* view, Post post) override;
  std::string subtitle() const override { return "Best scores on this computer"; }

  bool available() const override { return true; }
  void initialise(bool, bool, bool, const std::string&) override {}
  void subscribe(GameServicesListener* listener) override;
  void unsubscribe(GameServicesListener* listener) override;
  bool is_signed_in() override { return signed_in_; }
  void sign_in() override;
  void submit_score(const std::string& leaderboard, long long score) override;
  void show_leaderboard(const std::string& leaderboard) override;

  // Best first; ties keep the order in which they were reached.
  const std::vector<ScoreEntry>& scores(const std::string& leaderboard);
  const std::string& player() const { return player_; }

 private:
  void load();
  // False, with one log line, when the file could not be written.
  bool save();
  void report(std::function<void(GameServicesListener&)> what);

  Storage& storage_;
  Log& log_;
  std::string player_;
  LeaderboardView* view_ = nullptr;
  Post post_;
  ListenerList listeners_;
  bool signed_in_ = false;
  std::map<std::string, std::vector<ScoreEntry>> boards_;
};

// The system user name of whoever runs the game; "Player" when there is none.
std::string local_player_name();

}  // namespace platform
