#include "server/testing/genuine_logs.h"

#include <stdexcept>
#include <vector>

#include "rules/replay.h"
#include "tests/bot_game.h"

namespace server::testing {

namespace {

// Short games keep each submission's replay cheap; the longest ends at its
// tenth game over.
const std::vector<GenuineGame>& games() {
  static const std::vector<GenuineGame> ladder = [] {
    std::vector<GenuineGame> out;
    for (int turns : {20, 100, 300, 1000}) {
      const BotGame game = play_bot_game(7, turns, 10);
      const rules::Replay replay = rules::replay(game.log);
      if (!replay.legal) throw std::logic_error("a bot game does not replay: " + replay.error);
      out.push_back({rules::to_text(game.log), replay.reached});
    }
    return out;
  }();
  return ladder;
}

}  // namespace

const GenuineGame& genuine_game(long long score) {
  for (const GenuineGame& game : games()) {
    if (game.reached >= score) return game;
  }
  throw std::invalid_argument("no genuine game reaches " + std::to_string(score));
}

std::int64_t highest_genuine_score() {
  return games().back().reached;
}

}  // namespace server::testing
