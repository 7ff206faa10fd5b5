// A game's digest tells it from any other, and its beginning from its whole.
#include "server/game_digest.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/bot_game.h"

namespace server {
namespace {

// Plays one bot game, digests it, and compares the result with digests of logs cut short or
// altered in one place. The helper and the lambda both work on copies, so every comparison starts
// from the game as it was played. A prefix digest is checked against the whole digest of a log
// that ends at the same event.
rules::GameLog first_events(rules::GameLog log, size_t events) {
  log.events.resize(events);
  return log;
}

TEST(GameDigests, TellAGameFromAnyOtherAndItsBeginningFromItsWhole) {
  const rules::GameLog log = play_bot_game(7, 60, 0, "a ticket").log;
  // The cases below cut the log at 10 events and write to the fourth, so the game has to be longer
  // than that.
  ASSERT_GT(log.events.size(), 20u);
  const GameDigests digests = digest_game(log, 10);
  EXPECT_EQ(digests.whole.size(), 64u);
  EXPECT_EQ(digests.prefix, digest_game(first_events(log, 10), 0).whole);
  EXPECT_EQ(digests.prefix, digest_game(first_events(log, 10), 10).prefix);
  EXPECT_EQ(digests.whole, digest_game(log, log.events.size()).prefix);
  EXPECT_EQ(digest_game(log, 0).prefix, digest_game(first_events(log, 0), 0).whole);
  // A prefix may cover no events or all of them, but one event past the end gives an empty string
  // instead of a digest.
  EXPECT_EQ(digest_game(log, log.events.size() + 1).prefix, "");

  const auto changed = [&](const std::function<void(rules::GameLog&)>& change) {
    rules::GameLog other = log;
    change(other);
    return digest_game(other, 0).whole;
  };
  const std::vector<std::pair<const char*, std::string>> others = {
      {"another seed", changed([](rules::GameLog& l) { ++l.seed; })},
      {"another start balance", changed([](rules::GameLog& l) { ++l.balance; })},
      {"another last lane", changed([](rules::GameLog& l) { ++l.events.back().a; })},
      {"another fourth number", changed([](rules::GameLog& l) { l.events[3].d = 1; })},
      {"another kind",
       changed([](rules::GameLog& l) { l.events[0].kind = rules::Event::Kind::Smash; })},
      {"two events swapped", changed([](rules::GameLog& l) {
         // Swapping two equal events would leave the log unchanged, so the first event trades
         // places with the nearest one that differs from it.
         for (size_t i = 1; i < l.events.size(); ++i) {
           if (l.events[i] == l.events[0]) continue;
           std::swap(l.events[0], l.events[i]);
           return;
         }
       })},
      {"an event fewer", changed([](rules::GameLog& l) { l.events.pop_back(); })},
      {"an event more", changed([](rules::GameLog& l) { l.events.push_back(l.events.back()); })},
  };
  for (const auto& [what, digest] : others) EXPECT_NE(digest, digests.whole) << what;
  // The ticket is bound by the seed and its issue, not by the digest.
  EXPECT_EQ(changed([](rules::GameLog& l) { l.ticket = "another"; }), digests.whole);
}

}  // namespace
}  // namespace server
