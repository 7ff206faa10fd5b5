#include "server/testing/genuine_logs.h"

#include <stdexcept>

#include "rules/replay.h"
#include "tests/bot_game.h"

namespace server::testing {

std::optional<GenuineGame> genuine_game(const IssuedSeed& seed, long long score) {
  // Short games keep each submission's replay cheap; the longest ends at its
  // tenth game over.
  for (int turns : {20, 100, 300, 1000}) {
    const BotGame game = play_bot_game(seed.seed, turns, 10, seed.ticket);
    const rules::Replay replay = rules::replay(game.log);
    if (!replay.legal) throw std::logic_error("a bot game does not replay: " + replay.error);
    if (replay.reached >= score) return GenuineGame{rules::to_text(game.log), replay.reached};
  }
  return std::nullopt;
}

}  // namespace server::testing
