#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/game_services.h"

namespace platform {

struct ScoreEntry {
  std::string player;
  long long score = 0;
  // Its rank on the whole board; 0 means its place in the list it came in.
  std::size_t rank = 0;
  // Who it is when names may repeat; empty means `player` names them.
  std::string id{};
  friend bool operator==(const ScoreEntry&, const ScoreEntry&) = default;
};

// Where a game service draws its leaderboard: over the app.
class LeaderboardView {
 public:
  virtual ~LeaderboardView() = default;
  // `ranked` best first; `player` is the one signed in here, matched against
  // each entry's id, or its name when it has none.
  virtual void show_scores(const std::vector<ScoreEntry>& ranked, const std::string& player) = 0;
};

// A game service whose leaderboard the app draws in its own scene.
class ViewedGameServices : public GameServices {
 public:
  using Post = std::function<void(std::function<void()>)>;
  // Where results go and lists are drawn; until then, results are reported
  // as soon as they are known.
  virtual void attach(LeaderboardView* view, Post post) = 0;
  // A line under the list's title saying whose scores these are.
  virtual std::string subtitle() const = 0;
};

// Whether `entry` is the player's own.
inline bool is_player(const ScoreEntry& entry, const std::string& player) {
  return (entry.id.empty() ? entry.player : entry.id) == player;
}

}  // namespace platform
