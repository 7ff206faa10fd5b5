#include "bot_game.h"

#include <random>

#include "data/globals.h"
#include "rules/draws.h"
#include "rules/turn.h"

namespace {

using Kind = rules::Event::Kind;

// After a turn end: what a new highest block brings, as the popup and the
// notices bring it, until nothing more follows.
void after_turn(rules::Turn& turn, data::Globals& g, BotGame& game, rules::TurnEnd end) {
  rules::GameLog& log = game.log;
  ++game.turns;
  while (end.new_max) {
    turn.enter_new_max();
    turn.unlock_next_blocks();
    log.events.push_back({Kind::Unlock});
    turn.draw_next();
    log.events.push_back({Kind::Draw});
    if (data::Dict_numbers().removal_id(g.maxOcta) == 0) return;
    turn.removeMinBlocks();
    log.events.push_back({Kind::Remove});
    end = rules::resolve(turn);
    ++game.turns;
  }
}

}  // namespace

BotGame play_bot_game(std::uint64_t seed, int turns, int continues) {
  BotGame game;
  game.log.seed = seed;
  data::Globals g;
  rules::Draws draws(seed);
  rules::Turn turn(g, draws);
  std::mt19937 choose(static_cast<std::uint32_t>(seed));
  turn.draw_next();
  game.log.events.push_back({Kind::Draw});
  while (game.turns < turns) {
    if (g.gameover == 1) {
      if (continues-- == 0) break;
      turn.continue_game();
      game.log.events.push_back({Kind::Continue});
      after_turn(turn, g, game, rules::resolve(turn));
      continue;
    }
    // A lane where the block merges at once if there is one, else any that takes it.
    int lane = 0;
    for (int tries = 0; tries < 12 && lane == 0; ++tries) {
      const int l = static_cast<int>(choose() % 5) + 1;
      int row = 1;
      while (row <= 7 && data::block_at(g.LanesArray, l, row) != 0) ++row;
      const bool takes = row <= 7 || data::block_at(g.LanesArray, l, 7) == turn.next();
      const bool merges =
          row > 1 && row <= 7 && data::block_at(g.LanesArray, l, row - 1) == turn.next();
      if (takes && (merges || tries >= 6)) lane = l;
    }
    if (lane == 0) {
      for (int l = 1; l <= 5 && lane == 0; ++l)
        if (data::block_at(g.LanesArray, l, 7) == 0 ||
            data::block_at(g.LanesArray, l, 7) == turn.next())
          lane = l;
    }
    if (lane == 0) break;
    const rules::Shot shot = turn.shoot(lane);
    if (shot.kind == rules::Shot::Kind::Refused) break;
    if (shot.kind == rules::Shot::Kind::Slides) turn.land();
    game.log.events.push_back({Kind::Shoot, lane});
    turn.draw_next();
    game.log.events.push_back({Kind::Draw});
    after_turn(turn, g, game, rules::resolve(turn));
  }
  game.score = g.score;
  return game;
}
