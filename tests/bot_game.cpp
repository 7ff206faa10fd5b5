/*
 * Plays one game through the rules model until the turn target is met, a shot is refused, or a
 * game over gets no continue. Each pass of the loop settles dues, then answers at most one popup,
 * removal or game over and starts again, so a shot is fired only when none of them needs an
 * answer.
 */
#include "bot_game.h"

#include <random>

#include "data/globals.h"
#include "rules/draws.h"
#include "rules/game.h"

BotGame play_bot_game(std::uint64_t seed, int turns, int continues, std::string ticket,
                      std::string daily, std::uint32_t variant) {
  BotGame out;
  data::Globals g;
  rules::Draws unused(0);
  rules::Game game(g, unused);
  game.new_game({seed, 0, std::move(ticket), {}, std::move(daily)}, true);
  game.begin();
  std::mt19937 choose(static_cast<std::uint32_t>(seed) + variant);
  while (game.turns() < turns) {
    game.settle_dues();
    if (game.popup() == rules::PopupStep::Offered) {
      game.take_popup();
      continue;
    }
    if (!game.may_remove()) {
      game.removeMinBlocks();
      game.settle();
      continue;
    }
    if (game.over()) {
      // The count is tested before it drops: 2 allows two continues, and the third game over ends
      // the run.
      if (continues-- == 0 || game.daily()) break;
      game.continue_game();
      game.settle();
      continue;
    }
    // A lane where the block merges at once if there is one, else any that takes it.
    int lane = 0;
    for (int tries = 0; tries < 12 && lane == 0; ++tries) {
      const int l = static_cast<int>(choose() % 5) + 1;
      int row = 1;
      while (row <= 7 && data::block_at(g.LanesArray, l, row) != 0) ++row;
      // Row 8 means a full lane, which takes a shot only if its row 7 block equals the next one.
      const bool takes = row <= 7 || data::block_at(g.LanesArray, l, 7) == game.next();
      const bool merges =
          row > 1 && row <= 7 && data::block_at(g.LanesArray, l, row - 1) == game.next();
      if (takes && (merges || tries >= 6)) lane = l;
    }
    // Twelve random draws can miss the one open lane, so all five are scanned before giving up.
    for (int l = 1; l <= 5 && lane == 0; ++l)
      if (data::block_at(g.LanesArray, l, 7) == 0 ||
          data::block_at(g.LanesArray, l, 7) == game.next())
        lane = l;
    if (lane == 0 || game.shoot(lane).kind == rules::Shot::Kind::Refused) break;
    game.settle();
  }
  out.log = game.log();
  out.score = g.score;
  out.turns = game.turns();
  return out;
}
