#include "rules/replay.h"

#include <gtest/gtest.h>

#include "bot_game.h"
#include "data/globals.h"
#include "rules/draws.h"

namespace {

using rules::Event;
using Kind = rules::Event::Kind;

TEST(Draws, TheSameSeedDrawsTheSameBlocksEverywhere) {
  // Every stored log depends on these values: a change of the draws refuses them all.
  rules::Draws draws(0x0123456789abcdefULL);
  std::vector<int> picks;
  for (int i = 0; i < 12; ++i) picks.push_back(draws.pick(6));
  EXPECT_EQ(picks, (std::vector<int>{0, 5, 1, 3, 0, 0, 4, 3, 5, 0, 4, 2}));
  EXPECT_EQ(draws.drawn(), 12u);

  rules::Draws resumed(0x0123456789abcdefULL, 10);
  EXPECT_EQ(resumed.pick(6), picks[10]) << "a game picked up again draws on where it was";

  std::array<int, 6> seen{};
  rules::Draws many(42);
  for (int i = 0; i < 60000; ++i) ++seen[static_cast<std::size_t>(many.pick(6))];
  for (int n : seen) EXPECT_NEAR(n, 10000, 500);
}

TEST(Replay, AGenuineGameReachesItsScore) {
  const BotGame game = play_bot_game(2026, 3000, 40);
  ASSERT_GT(game.turns, 300);
  ASSERT_GT(game.score, 0);

  const rules::ParsedLog parsed = rules::parse_log(rules::to_text(game.log));
  ASSERT_TRUE(parsed.log) << parsed.error;
  EXPECT_EQ(parsed.log->events, game.log.events);

  rules::ReplayLimits limits;
  limits.continues_per_game = 40;
  const rules::Replay r = rules::replay(*parsed.log, limits);
  EXPECT_TRUE(r.legal) << r.error;
  EXPECT_EQ(r.score, game.score);
  EXPECT_EQ(r.turns, game.turns);
  EXPECT_GE(r.reached, r.score);
}

TEST(Replay, ALogThatChoosesItsOwnBlocksMissesTheScore) {
  BotGame game = play_bot_game(7, 400, 0);
  game.log.seed ^= 1;  // the same moves against other blocks
  const rules::Replay r = rules::replay(game.log);
  EXPECT_TRUE(!r.legal || r.score != game.score);
}

TEST(Replay, IllegalStepsAreRefusedNamingTheEvent) {
  struct Case {
    const char* what;
    std::vector<Event> events;
    const char* reason;
  };
  const Case cases[] = {
      {"a shot before any block is drawn", {{Kind::Shoot, 1}}, "before any next block"},
      {"a shot outside the lanes", {{Kind::Draw}, {Kind::Shoot, 6}}, "outside the lanes"},
      {"the hammer on an empty cell",
       {{Kind::Balance, 0, 0, 0, 0, 1000}, {Kind::Smash, 3, 3}},
       "empty cell"},
      {"a tool without the diamonds",
       {{Kind::Draw}, {Kind::Shoot, 1}, {Kind::Draw}, {Kind::Smash, 1, 1}},
       "cannot have had"},
      {"a swap of one block with itself",
       {{Kind::Balance, 0, 0, 0, 0, 1000},
        {Kind::Draw},
        {Kind::Shoot, 1},
        {Kind::Swap, 1, 1, 1, 1}},
       "not two blocks"},
      {"an undo with nothing to take back",
       {{Kind::Balance, 0, 0, 0, 0, 1000}, {Kind::Undo}},
       "did not allow"},
      {"a continue in a running game", {{Kind::Continue}}, "not over"},
      {"new blocks without a new highest block", {{Kind::Unlock}}, "without a new highest"},
      {"a removal without a new highest block", {{Kind::Remove}}, "without a new highest"},
      {"a popup reward without its popup",
       {{Kind::Earn, 0, 0, 0, 0, 51, "popup"}},
       "without its popup"},
      {"a video paying more than a video pays",
       {{Kind::Earn, 0, 0, 0, 0, 1000, "video"}},
       "wrong amount"},
      {"combo diamonds without merges", {{Kind::Combo, 0, 0, 0, 0, 5}}, "beyond the merges"},
      {"a starting balance beyond belief",
       {{Kind::Balance, 0, 0, 0, 0, 1'000'000}},
       "starting balance"},
      {"two starting balances",
       {{Kind::Balance, 0, 0, 0, 0, 10}, {Kind::Balance, 0, 0, 0, 0, 10}},
       "starting balance"},
      {"a tutorial block of another size", {{Kind::Next, 9}}, "outside the tutorial"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rules::GameLog log;
    log.seed = 5;
    log.events = c.events;
    const rules::Replay r = rules::replay(log);
    EXPECT_FALSE(r.legal);
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    EXPECT_EQ(r.error.rfind("event " + std::to_string(c.events.size()) + " ", 0), 0u) << r.error;
  }
}

TEST(Replay, TheUnverifiedDiamondsHaveACeiling) {
  rules::GameLog log;
  log.seed = 1;
  for (int i = 0; i < 10; ++i) log.events.push_back({Kind::Earn, 0, 0, 0, 0, 100, "video"});
  rules::ReplayLimits limits;
  limits.earned_per_game = 1000;
  EXPECT_TRUE(rules::replay(log, limits).legal);
  log.events.push_back({Kind::Earn, 0, 0, 0, 0, 23, "adbreak"});
  const rules::Replay r = rules::replay(log, limits);
  EXPECT_FALSE(r.legal);
  EXPECT_NE(r.error.find("outside the rules"), std::string::npos) << r.error;
}

TEST(Replay, UndoAndToolsArePaidAndReplayed) {
  // 2A into an empty lane merges nothing: the undo may take it back.
  rules::GameLog log;
  log.seed = 3;
  log.events = {{Kind::Balance, 0, 0, 0, 0, 1000},
                {Kind::Draw},
                {Kind::Shoot, 1},
                {Kind::Draw},
                {Kind::Undo},
                {Kind::Shoot, 2},
                {Kind::Draw}};
  const rules::Replay r = rules::replay(log);
  ASSERT_TRUE(r.legal) << r.error;
  EXPECT_EQ(r.spent, data::Globals::costUndo);
  EXPECT_EQ(r.turns, 2);

  log.events.push_back({Kind::Undo});
  log.events.push_back({Kind::Undo});
  const rules::Replay twice = rules::replay(log);
  EXPECT_FALSE(twice.legal) << "one undo per shot";
}

TEST(GameLog, DamagedLogsAreRefusedWithTheLine) {
  const std::string header = rules::header_line(0xfeed);
  struct Case {
    const char* what;
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {"nothing", "", "empty"},
      {"no header", "[\"draw\"]\n", "line 1"},
      {"a signed seed", "{\"blockrise_log\":1,\"seed\":\"-00000000000001\"}\n", "line 1"},
      {"a seed too short", "{\"blockrise_log\":1,\"seed\":\"feed\"}\n", "line 1"},
      {"another format", "{\"blockrise_log\":2,\"seed\":\"000000000000feed\"}\n", "line 1"},
      {"not JSON", header + "[\"draw\"\n", "line 2"},
      {"an unknown step", header + "[\"teleport\",1]\n", "line 2"},
      {"a shot without its lane", header + "[\"draw\"]\n[\"shoot\"]\n", "line 3"},
      {"a lane as text", header + "[\"shoot\",\"1\"]\n", "line 2"},
      {"a negative reward", header + "[\"earn\",\"video\",-100]\n", "line 2"},
      {"a reward from nowhere", header + "[\"earn\",\"bank\",100]\n", "line 2"},
      {"a huge cell", header + "[\"smash\",99999999999,1]\n", "line 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const rules::ParsedLog p = rules::parse_log(c.text);
    EXPECT_FALSE(p.log);
    EXPECT_NE(p.error.find(c.reason), std::string::npos) << p.error;
  }
  const rules::ParsedLog ok = rules::parse_log(header + "[\"draw\"]\n\n[\"shoot\",3]\n");
  ASSERT_TRUE(ok.log) << ok.error;
  EXPECT_EQ(ok.log->seed, 0xfeedu);
  EXPECT_EQ(ok.log->events.size(), 2u);
}

}  // namespace
