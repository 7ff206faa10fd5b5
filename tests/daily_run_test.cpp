// A daily run is the same game for everyone: no diamonds to begin with and
// nothing from outside the rules, and its log names its day.
#include <gtest/gtest.h>

#include "bot_game.h"
#include "data/globals.h"
#include "rules/draws.h"
#include "rules/game.h"
#include "rules/replay.h"

namespace {

using rules::Event;
using Kind = rules::Event::Kind;

TEST(DailyRun, TheModelRefusesWhatComesFromOutsideTheRules) {
  data::Globals g;
  // A balance left in the record must not reach the run: new_game has to bring it to 0, in the
  // globals and in the log.
  g.myDiamonds = 5000;  // what the record held before is not the run's
  rules::Draws unused(0);
  rules::Game game(g, unused);
  game.new_game({42, 0, "ticket", {}, "2027-03-05"}, true);
  game.begin();
  EXPECT_TRUE(game.daily());
  EXPECT_EQ(g.myDiamonds, 0);
  EXPECT_EQ(game.log().balance, 0);
  EXPECT_TRUE(game.may_play_ad());
  EXPECT_TRUE(game.may_claim_gift(40));
  EXPECT_TRUE(game.may_continue());
  game.set_adBreakCounter(data::Globals::adBreakCounterLimit);
  EXPECT_TRUE(game.may_advert_break());
  // Carried out anyway, they do nothing and log nothing.
  game.play_ad();
  game.advert_break();
  EXPECT_EQ(game.claim_gift(40), 0);
  // An event logged here would spoil the run, since a replay refuses a daily log that holds a
  // video or a gift.
  EXPECT_TRUE(game.log().events.empty());
  EXPECT_EQ(g.myDiamonds, 0);
}

TEST(DailyRun, ItsLogNamesTheDayAndReplaysOnlyAsADailyRun) {
  const BotGame run = play_bot_game(2027, 3000, 0, "ticket", "2027-03-05");
  const std::string text = rules::to_text(run.log);
  EXPECT_NE(text.find(R"("daily":"2027-03-05")"), std::string::npos);
  // The replay works from the parsed text, not from the log in memory, so the day and the moves
  // have to survive being written out.
  const rules::ParsedLog parsed = rules::parse_log(text);
  ASSERT_TRUE(parsed.log) << parsed.error;
  EXPECT_EQ(parsed.log->daily, "2027-03-05");
  const rules::Replay r = rules::replay(*parsed.log);
  EXPECT_TRUE(r.legal) << r.error;
  EXPECT_TRUE(r.over);
  EXPECT_EQ(r.score, run.score);

  struct Case {
    const char* what;
    std::int64_t balance;
    // Appended after the run's last event, except in the row with a start balance, where the
    // balance alone must cause the refusal.
    Event extra;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"a start balance", 100, {Kind::Shoot, 1}, "begins with no diamonds"},
      {"a continue", 0, {Kind::Continue}, "ends at game over"},
      {"a video", 0, {Kind::PlayAd}, "shows no videos"},
      {"a gift", 0, {Kind::Gift, 40}, "takes no gifts"},
  };
  for (const Case& c : cases) {
    // Each case spoils a fresh copy of the legal log in one way, so nothing carries over to the
    // next.
    rules::GameLog forged = *parsed.log;
    forged.balance = c.balance;
    if (c.balance == 0) forged.events.push_back(c.extra);
    const rules::Replay refused = rules::replay(forged, rules::ReplayLimits::trusting());
    EXPECT_FALSE(refused.legal) << c.what;
    // The reason is checked as well, because an event after game over could be refused on other
    // grounds.
    EXPECT_NE(refused.error.find(c.error), std::string::npos) << c.what << ": " << refused.error;
  }
}

TEST(DailyRun, AHeaderWithADayThatIsNoDateIsRefused) {
  // 2027 has no 29 February, "2027-3-05" lacks a digit, "20270305xx" has the right length but no
  // dashes, and there is no month 13.
  for (const char* day : {"2027-02-29", "2027-3-05", "20270305xx", "2027-13-01", ""}) {
    const std::string header =
        std::string(R"({"blockrise_log":2,"seed":"000000000000002a","balance":0,"daily":")") + day +
        "\"}\n";
    EXPECT_FALSE(rules::parse_log(header).log) << day;
  }
  // The same header with a real leap day passes, which shows that the refusals above come from the
  // day alone.
  EXPECT_TRUE(
      rules::parse_log(
          R"({"blockrise_log":2,"seed":"000000000000002a","balance":0,"daily":"2028-02-29"})"
          "\n")
          .log);
}

}  // namespace
