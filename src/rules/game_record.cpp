/*
 * Switches logging on when a game starts or a stored log is picked up, and appends events only
 * while it is on, so adding to an unlogged game changes nothing.
 */
#include "rules/game_record.h"

#include <algorithm>
#include <utility>

namespace rules {

void GameRecord::start(std::uint64_t seed, std::int64_t balance) {
  on_ = true;
  log_ = GameLog{seed, {}};
  draws_ = Draws(seed);
  add({Event::Kind::Balance, 0, 0, 0, 0, balance});
}

void GameRecord::resume(GameLog log) {
  on_ = true;
  const auto drawn = std::count_if(log.events.begin(), log.events.end(),
                                   [](const Event& e) { return e.kind == Event::Kind::Draw; });
  draws_ = Draws(log.seed, static_cast<std::uint64_t>(drawn));
  log_ = std::move(log);
}

void GameRecord::add(Event e) {
  if (on_) log_.events.push_back(std::move(e));
}

}  // namespace rules
