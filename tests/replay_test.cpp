/*
 * Checks that a game can be rebuilt from its log of a seed and the player's choices. Games played
 * by a bot or by random legal steps are replayed and must reach the same score, balance and board,
 * while hand-written logs with one step the rules forbid must be refused with the number of that
 * event. The last test works a stage earlier, on the text form, where parse_log() must name the
 * damaged line. ReplayLimits sets how much a replay accepts from outside the rules; the tests use
 * the defaults, raise single limits or take the trusting() set.
 */
#include "rules/replay.h"

#include <gtest/gtest.h>

#include <random>

#include "bot_game.h"
#include "data/count_ceiling.h"
#include "data/globals.h"
#include "rules/draws.h"
#include "rules/game.h"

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

  // The second argument is the number of draws already made, so after 10 of them the next pick is
  // the one at index 10.
  rules::Draws resumed(0x0123456789abcdefULL, 10);
  EXPECT_EQ(resumed.pick(6), picks[10]) << "a game picked up again draws on where it was";

  std::array<int, 6> seen{};
  rules::Draws many(42);
  for (int i = 0; i < 60000; ++i) ++seen[static_cast<std::size_t>(many.pick(6))];
  // 60000 draws over six values give 10000 each on average, with a standard deviation near 91. The
  // seed is fixed, so the counts are the same on each run.
  for (int n : seen) EXPECT_NEAR(n, 10000, 500);
}

TEST(Replay, AGenuineGameReachesItsScore) {
  const BotGame game = play_bot_game(2026, 3000, 40);
  // Rules out a game so short or poor that equal scores would prove little.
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

TEST(Replay, TheSameChoicesOnOtherBlocksMissTheScore) {
  BotGame game = play_bot_game(7, 400, 0);
  // Flips the lowest bit of the seed and leaves the recorded choices as they are.
  game.log.seed ^= 1;
  const rules::Replay r = rules::replay(game.log);
  // Both ends are right: on other blocks a recorded choice may be illegal, or all may be legal and
  // add up to another score.
  EXPECT_TRUE(!r.legal || r.score != game.score);
}

rules::GameLog log_of(std::int64_t balance, std::vector<Event> events) {
  return {5, balance, "", std::move(events)};
}

TEST(Replay, StepsTheGameDoesNotOfferAreRefusedNamingTheEvent) {
  struct Case {
    const char* what;
    rules::GameLog log;
    const char* reason;
  };
  // In each log the last event is the one to be refused, and those before it only set the scene.
  // The tool without diamonds follows a shot into lane 1, so that cell 1,1 holds a block and the
  // price is all that is missing.
  const Case cases[] = {
      {"a shot outside the lanes", log_of(0, {{Kind::Shoot, 6}}), "outside the lanes"},
      {"the hammer on an empty cell", log_of(1000, {{Kind::Smash, 3, 3}}), "empty cell"},
      {"a tool without the diamonds", log_of(0, {{Kind::Shoot, 1}, {Kind::Smash, 1, 1}}),
       "not enough diamonds"},
      {"a swap of one block with itself",
       log_of(1000, {{Kind::Shoot, 1}, {Kind::Swap, 1, 1, 1, 1}}), "not two blocks"},
      {"an undo with nothing to take back", log_of(1000, {{Kind::Undo}}), "no shot"},
      {"a continue in a running game", log_of(0, {{Kind::Continue}}), "not over"},
      {"a removal without a new highest block", log_of(0, {{Kind::Remove}}), "without a new"},
      {"a popup answer without a popup", log_of(0, {{Kind::Popup, 0}}), "no new-block popup"},
      {"a video reward nobody asked for",
       log_of(0, {{Kind::Video, static_cast<int>(rules::VideoFor::PlayAd), 0}}), "waits for none"},
      {"a popup video's reward without the popup",
       log_of(0, {{Kind::Video, static_cast<int>(rules::VideoFor::Popup), 0}}), "waits for none"},
      {"an advert break before its hundred turns", log_of(0, {{Kind::AdBreak}}), "no advert"},
      {"a gift the digits cannot show", log_of(0, {{Kind::Gift, 300}}), "cannot show"},
      {"the tutorial in a game under way", log_of(0, {{Kind::Shoot, 1}, {Kind::Tutorial}}),
       "under way"},
      {"a tutorial shot into another lane", log_of(0, {{Kind::Tutorial}, {Kind::Shoot, 1}}),
       "another lane"},
      {"a second reward for one video",
       log_of(0, {{Kind::PlayAd},
                  {Kind::Video, static_cast<int>(rules::VideoFor::PlayAd), 0},
                  {Kind::Video, static_cast<int>(rules::VideoFor::PlayAd), 0}}),
       "waits for none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const rules::Replay r = rules::replay(c.log);
    EXPECT_FALSE(r.legal);
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    // Events are counted from 1, so the number of the last one equals the size of the log. The
    // space after it keeps "event 1" from matching "event 10".
    EXPECT_EQ(r.error.rfind("event " + std::to_string(c.log.events.size()) + " ", 0), 0u)
        << r.error;
  }
  // With no events in the log, nothing but the start balance can be the cause.
  EXPECT_FALSE(rules::replay(log_of(1'000'000, {})).legal) << "a start balance over the bound";
}

TEST(Replay, DiamondsFromOutsideTheRulesHaveACeilingAndPayOnlyTheirAmounts) {
  rules::GameLog log = log_of(0, {});
  for (int i = 0; i < 10; ++i) {
    log.events.push_back({Kind::PlayAd});
    log.events.push_back({Kind::Video, static_cast<int>(rules::VideoFor::PlayAd), 0});
  }
  log.events.push_back({Kind::Gift, 299});
  rules::ReplayLimits limits;
  // The gift takes 299 of the 1299 and leaves 1000 for ten videos, so the log stays legal while a
  // video pays at most 100. The gift of 100 added further down goes past the limit.
  limits.earned_per_game = 1299;
  const rules::Replay r = rules::replay(log, limits);
  ASSERT_TRUE(r.legal) << r.error;
  EXPECT_EQ(r.earned, 10 * data::Globals::rewardForWatchingAd + 299);
  EXPECT_EQ(r.balance, r.earned);
  EXPECT_EQ(r.gifts, 1);
  log.events.push_back({Kind::Gift, 100});
  const rules::Replay over = rules::replay(log, limits);
  EXPECT_FALSE(over.legal);
  EXPECT_NE(over.error.find("outside the rules"), std::string::npos) << over.error;

  // A closed video pays nothing, and the balance stops at the ceiling.
  rules::GameLog rich =
      log_of(data::kCountCeiling, {{Kind::Gift, 299}, {Kind::PlayAd}, {Kind::Video, 0, 1}});
  // The default limits would refuse this log for its start balance before the ceiling came into
  // play.
  const rules::Replay capped = rules::replay(rich, rules::ReplayLimits::trusting());
  ASSERT_TRUE(capped.legal) << capped.error;
  EXPECT_EQ(capped.balance, data::kCountCeiling);
}

TEST(Replay, UndoAndToolsArePaidAndReplayed) {
  // 2A into an empty lane merges nothing: the undo may take it back.
  const rules::GameLog log = log_of(1000, {{Kind::Shoot, 1}, {Kind::Undo}, {Kind::Shoot, 2}});
  const rules::Replay r = rules::replay(log);
  ASSERT_TRUE(r.legal) << r.error;
  EXPECT_EQ(r.balance, 1000 - data::Globals::costUndo);
  // The undo pays its price but does not lower the count of turns.
  EXPECT_EQ(r.turns, 2);

  rules::GameLog twice = log;
  // The first of these takes back the second shot, and the next one finds no shot left to take
  // back.
  twice.events.push_back({Kind::Undo});
  twice.events.push_back({Kind::Undo});
  EXPECT_FALSE(rules::replay(twice).legal) << "one undo per shot";
}

// Random legal choices through the model, as a player could make them; at
// every step the replay of the log so far reaches the same game.
TEST(Replay, AnyLegalPlayReplaysToTheSameStateAtEveryStep) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    data::Globals g;
    rules::Draws unused(0);
    rules::Game game(g, unused);
    // Set before the game starts. Diamonds put in later would stand in no event, and the replayed
    // balance would miss them.
    g.myDiamonds = 3000;
    game.new_game({seed, 0, "", {}}, true);
    std::mt19937 rng(seed);
    // A plain remainder instead of a library distribution: the standard fixes what mt19937
    // returns, so the same choices come up with any library.
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    if (pick(2) == 0) game.start_tutorial();
    game.begin();
    for (int step = 0; step < 400; ++step) {
      game.settle_dues();
      const data::Cell c{pick(5) + 1, pick(7) + 1};
      const data::Cell d{pick(5) + 1, pick(7) + 1};
      // Half of the twelve values fall to the default branch, which moves the game on; the others
      // try a tool, an advert or a gift.
      switch (pick(12)) {
        case 0:
          // The may_ calls give something false when the step is allowed, so the "!" reads as
          // "nothing speaks against it".
          if (!game.may_smash(c)) game.smash(c);
          break;
        case 1:
          if (!game.may_swap(c, d)) game.swap(c, d);
          break;
        case 2:
          if (!game.may_undo()) game.undo();
          break;
        case 3:
          if (!game.may_play_ad()) game.play_ad();
          break;
        case 4:
          // Called without asking first, so a video often ends that nobody waits for. The game
          // must not log such a reward, or the replay would refuse it.
          game.video_ended(static_cast<rules::VideoFor>(pick(3)),
                           static_cast<rules::VideoOutcome>(pick(3)));
          break;
        case 5:
          if (pick(20) == 0) game.claim_gift(100 + pick(200));
          break;
        default:
          // The order matters: an open popup is answered first, then a removal that is due, then a
          // game over, and a shot comes last. During the tutorial the shot must go into the lane
          // it asks for; 0 means there is none.
          if (!game.may_choose_popup() && pick(2) == 0) {
            game.ask_popup_video();
          } else if (!game.may_take_popup()) {
            game.take_popup();
          } else if (!game.may_remove()) {
            game.removeMinBlocks();
          } else if (game.over()) {
            game.continue_game();
          } else {
            const int lane = game.tutorial_lane() != 0 ? game.tutorial_lane() : pick(5) + 1;
            if (!game.may_shoot(lane)) game.shoot(lane);
          }
          break;
      }
      game.settle();
      // Replays at steps 24, 49 and so on up to 399, which makes 16 checks for each seed, each one
      // from the start of the log.
      if (step % 25 != 24) continue;
      const rules::Replay r = rules::replay(game.log(), rules::ReplayLimits::trusting());
      ASSERT_TRUE(r.legal) << r.error;
      EXPECT_EQ(r.score, g.score);
      EXPECT_EQ(r.balance, g.myDiamonds);
      EXPECT_EQ(r.numbers, g.numbers);
      EXPECT_EQ(r.board, g.LanesArray);
    }
    // Without this a run whose steps were nearly all refused would pass as well.
    EXPECT_GT(game.turns(), 50);
  }
}

TEST(GameLog, DamagedLogsAreRefusedWithTheLine) {
  const std::string header = rules::header_line({0xfeed, 0, "", {}});
  struct Case {
    const char* what;
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {"nothing", "", "empty"},
      {"no header", "[\"shoot\",1]\n", "line 1"},
      {"a log of outcomes", "{\"blockrise_log\":1,\"seed\":\"000000000000feed\"}\n", "version-1"},
      {"a version as text", "{\"blockrise_log\":\"1\",\"seed\":\"000000000000feed\"}\n", "line 1"},
      {"a version of null", "{\"blockrise_log\":null,\"seed\":\"000000000000feed\"}\n", "line 1"},
      {"a future version", "{\"blockrise_log\":3,\"seed\":\"000000000000feed\",\"balance\":0}\n",
       "line 1"},
      {"a signed seed", "{\"blockrise_log\":2,\"seed\":\"-00000000000001\",\"balance\":0}\n",
       "line 1"},
      {"no balance", "{\"blockrise_log\":2,\"seed\":\"000000000000feed\"}\n", "line 1"},
      {"a balance as text",
       "{\"blockrise_log\":2,\"seed\":\"000000000000feed\",\"balance\":\"9\"}\n", "line 1"},
      {"an unknown member",
       "{\"blockrise_log\":2,\"seed\":\"000000000000feed\",\"balance\":0,\"x\":1}\n", "line 1"},
      {"not JSON", header + "[\"shoot\",1\n", "line 2"},
      {"an outcome of old", header + "[\"draw\"]\n", "line 2"},
      {"an unknown step", header + "[\"teleport\",1]\n", "line 2"},
      {"a shot without its lane", header + "[\"shoot\",1]\n[\"shoot\"]\n", "line 3"},
      {"a lane as text", header + "[\"shoot\",\"1\"]\n", "line 2"},
      {"a video of another flow", header + "[\"video\",\"bank\",\"rewarded\"]\n", "line 2"},
      {"a popup's unknown answer", header + "[\"popup\",\"maybe\"]\n", "line 2"},
      {"a huge cell", header + "[\"smash\",99999999999,1]\n", "line 2"},
      {"a gift past any sum", header + "[\"gift\",1]\n[\"gift\",9223372036854775807]\n",
       "line 3"},
      {"a line too long", header + "[\"shoot\"," + std::string(2000, '1') + "]\n", "line 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const rules::ParsedLog p = rules::parse_log(c.text);
    EXPECT_FALSE(p.log);
    EXPECT_NE(p.error.find(c.reason), std::string::npos) << p.error;
  }
  // The blank line is passed over and does not count as an event.
  const rules::ParsedLog ok = rules::parse_log(header + "[\"tutorial\"]\n\n[\"shoot\",2]\n");
  ASSERT_TRUE(ok.log) << ok.error;
  EXPECT_EQ(ok.log->seed, 0xfeedu);
  EXPECT_EQ(ok.log->events.size(), 2u);
}

}  // namespace
