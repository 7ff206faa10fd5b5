// Only scores a replay of the submitted game reaches are ranked.
#include <gtest/gtest.h>

#include "rules/game_log.h"
#include "server/testing/genuine_logs.h"
#include "server/tests/doctored_logs.h"
#include "server/tests/leaderboard_fixture.h"
#include "tests/bot_game.h"

namespace server::testing {
namespace {

using nlohmann::json;

// Submits genuine and altered game logs to a running test server and checks which scores it ranks.
// A bot plays the games, mostly on a seed and ticket issued to the player, and the resulting text
// is cut, extended or given a wrong line before it is sent. The answer's status and error text are
// checked first, then what the server shows or Redis holds, so that a refusal which still stored
// something would fail. Limits are lowered or raised through the server's settings where a test
// needs to reach them.
std::string error_of(const ApiAnswer& answer) {
  return answer.body.value("error", "");
}

// The seed and the ticket are taken from one answer, as the bot is given both: the seed to play on
// and the ticket that was issued with it.
IssuedSeed seed_of(ApiClient& api, const std::string& token) {
  return std::get<IssuedSeed>(api.next_seed(token));
}

TEST(ReplayedScores, AGenuineGameOfThousandsOfTurnsIsAcceptedWithItsRank) {
  // The bot below may continue up to 1000 times, so the replay limit is raised to match; in the
  // next test a log with eleven continues is refused.
  TestServer server([](Settings& s) { s.replay_limits.continues_per_game = 1000; });
  ApiClient api(server.port());
  const auto [rival, rival_token] = api.new_player("Rival");
  const auto [id, token] = api.new_player("Ann");
  ASSERT_EQ(api.submit(kBoard, rival_token, kHighGenuineScore).status, 200);
  const IssuedSeed seed = seed_of(api, token);
  const BotGame game = play_bot_game(seed.seed, 3000, 1000, seed.ticket);
  // Checked before sending: the full number of turns makes the log long, and a score above the
  // rival's is what makes ranks 1 and 2 below certain.
  ASSERT_EQ(game.turns, 3000);
  ASSERT_GT(game.score, kHighGenuineScore);
  const std::string log = rules::to_text(game.log);
  // The same game sent before its end, and then whole.
  const std::string early = without_last(log, game.log.events.size() / 2);
  // The bot reports only its final score, so the score of the cut log is found by replaying it
  // here.
  const long long early_score = replayed(early).reached;
  EXPECT_EQ(api.submit(kBoard, token, early_score, early).body["score"], early_score);

  const ApiAnswer whole = api.submit(kBoard, token, game.score, log);
  // The whole body is compared, so an extra or missing field fails as well as a wrong value.
  EXPECT_EQ(whole.body, (json{{"accepted", true}, {"score", game.score}, {"rank", 1}}));
  EXPECT_EQ(api.get(kPlayers + rival).body["rank"], 2);
  EXPECT_EQ(api.get(kTop).body["entries"][0]["id"], id);

  // Past what the game reached, the same log is refused and the best stays.
  const ApiAnswer beyond = api.submit(kBoard, token, game.score + 1, log);
  EXPECT_EQ(beyond.status, 422);
  EXPECT_EQ(api.get(kPlayers + id).body["score"], game.score);
}

// Each case is built from a log of this player's own issued seed, so the refusal comes from what
// was altered and not from a seed the server does not know.
TEST_F(LeaderboardTest, RefusesLogsThatDoNotReachTheScoreAndStoresNothing) {
  const auto [id, token] = api.new_player("Ann");
  const GenuineGame genuine = api.genuine_game(token, 1000);
  const std::string& log = genuine.log;
  const rules::GameLog parsed = *rules::parse_log(log).log;
  // The bot's log opens with a shot.
  ASSERT_EQ(parsed.events.at(0).kind, rules::Event::Kind::Shoot);
  const int lane = parsed.events.at(0).a;
  const IssuedSeed seed = seed_of(api, token);
  // The bot plays to its first game over, and then to the one after its eleventh continue.
  const std::string to_the_end = rules::to_text(play_bot_game(seed.seed, 3000, 0, seed.ticket).log);
  const std::string too_many_continues =
      rules::to_text(play_bot_game(seed.seed, 3000, 11, seed.ticket).log);
  // Fewer turns than the 3000 allowed means that the game ended by itself; only then is a shot
  // added at the end a shot after game over.
  ASSERT_LT(replayed(to_the_end).turns, 3000);
  ASSERT_EQ(replayed(too_many_continues).continues, 11);
  struct Case {
    const char* what;
    long long score;
    std::string log;
    std::string error;  // a part of the refusal's error
  };
  const std::vector<Case> cases = {
      {"a score past the log's", genuine.reached + 1, log, "reaches"},
      {"a score far past the log's", 9'999'999'999, log, "reaches"},
      {"a hammer without diamonds", 0,
       with_line(log, 2, "[\"smash\"," + std::to_string(lane) + ",1]"), "not enough diamonds"},
      {"a shot outside the lanes", 0, with_line(log, 1, R"(["shoot",6])"), "outside the lanes"},
      {"a shot after game over", 0, to_the_end + R"(["shoot",1])" + "\n", "the game is over"},
      {"a continue more than a game has", 0, too_many_continues, "too many continues"},
      {"an undo no turn end allowed", 0, with_line(log, 1, R"(["undo"])"), "no shot to take back"},
      {"a removal without its popup", 0, with_line(log, 2, R"(["remove"])"), "removal"},
      {"a popup's reward without its popup", 0, with_line(log, 2, R"(["popup","take"])"), "popup"},
      {"a tutorial in a game under way", 0, with_line(log, 3, R"(["tutorial"])"), "tutorial"},
      {"an advert break that is not due", 0, with_line(log, 2, R"(["adbreak"])"), "advert break"},
      {"a gift the digits cannot show", 0, with_line(log, 2, R"(["gift",300])"), "digits"},
      {"videos past the game's cap", 0,
       [&] {
         std::string many = log;
         // Each video claims 100 diamonds, as the daily cap test below shows with three videos
         // making 300, so 501 of them claim 50,100 in one game.
         for (int i = 0; i < 501; ++i) many = with_lines(many, kRewardedVideo);
         return many;
       }(),
       "more diamonds from outside the rules"},
      {"a damaged line", 0, log.substr(0, log.size() - 5), "cannot be read"},
      {"a damaged header", 0,
       "{\"blockrise_log\":2,\"seed\":\"zz\",\"balance\":0}\n" + log.substr(log.find('\n') + 1),
       "cannot be read"},
      {"an empty log", 0, "", "cannot be read"},
  };
  for (const Case& c : cases) {
    const ApiAnswer answer = api.submit(kBoard, token, c.score, c.log);
    EXPECT_EQ(answer.status, 422) << c.what;
    EXPECT_EQ(answer.body["ok"], false) << c.what;
    EXPECT_NE(error_of(answer).find(c.error), std::string::npos)
        << c.what << ": " << error_of(answer);
  }
  // These counts must come before the last submission of the test, which is accepted and stores a
  // score.
  EXPECT_EQ(scores_stored(), 0);
  EXPECT_EQ(claims_stored(), 0);
  EXPECT_EQ(redis_integer({"KEYS", "blockrise:game:*"}), 0);
  // The illegal step and the bad line are named.
  EXPECT_NE(error_of(api.submit(kBoard, token, 0, with_line(log, 1, R"(["shoot",6])")))
                .find(R"(event 1 ["shoot",6])"),
            std::string::npos);
  EXPECT_NE(
      error_of(api.submit(kBoard, token, 0, with_line(log, 3, R"(["shoot"])"))).find("line 4"),
      std::string::npos);
  // The unaltered log is still accepted at exactly the score it reached, so the refusals before it
  // did not use up the game.
  EXPECT_EQ(api.submit(kBoard, token, genuine.reached, log).status, 200);
}

TEST(ReplayedScores, DiamondsFromOutsideTheRulesAreCappedPerPlayerAndDay) {
  // Three rewarded videos of 100 diamonds fill this cap exactly.
  TestServer server([](Settings& s) { s.earned_per_day = 300; });
  ApiClient api(server.port());
  const auto [id, token] = api.new_player("Ann");
  const auto [other, other_token] = api.new_player("Bob");
  const std::string game_a = api.genuine_game(token, 1000).log;
  const std::string game_b = api.genuine_game(token, 100).log;
  const std::string game_c = api.genuine_game(other_token, 100).log;
  const auto claiming = [](const std::string& game, int videos) {
    std::string log = game;
    for (int i = 0; i < videos; ++i) log = with_lines(log, kRewardedVideo);
    return log;
  };

  // One game counts once, at the most any of its submissions claimed.
  EXPECT_EQ(api.submit(kBoard, token, 10, claiming(game_a, 2)).status, 200);
  EXPECT_EQ(api.submit(kBoard, token, 20, claiming(game_a, 2)).status, 200);
  // The claim of this game rises from 200 to 300, so only the difference counts. Adding up the
  // four submissions would give 1000 and pass the cap long before game B.
  EXPECT_EQ(api.submit(kBoard, token, 30, claiming(game_a, 3)).status, 200);
  EXPECT_EQ(api.submit(kBoard, token, 40, claiming(game_a, 3)).status, 200);
  // The day's cap is reached: the next game's claims are refused, its score not stored.
  const ApiAnswer over = api.submit(kBoard, token, 45, claiming(game_b, 1));
  EXPECT_EQ(over.status, 422);
  EXPECT_NE(error_of(over).find("a day"), std::string::npos) << error_of(over);
  // 45 would have replaced 40 as the best, so 40 shows that the refused score was not kept.
  EXPECT_EQ(api.get(kPlayers + id).body["score"], 40);
  // A game that claims nothing more is still ranked; another player has a cap of their own.
  EXPECT_EQ(api.submit(kBoard, token, 50, claiming(game_b, 0)).body["score"], 50);
  EXPECT_EQ(api.submit(kBoard, other_token, 60, claiming(game_c, 3)).status, 200);

  RedisConnection redis(server.redis().address());
  // Whole days since the start of 1970 in UTC: 172,799 seconds give day 1, one second more gives
  // day 2.
  const long long day = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())
                            .time_since_epoch()
                            .count();
  const std::string key = Store::earned_key(id, day);
  EXPECT_EQ(std::string(redis.command({"HGET", key, "total"})->str), "300");
  EXPECT_EQ(redis.command({"HLEN", key})->integer, 2);  // game A and the total
  // Redis answers -1 for a key without an expiry and -2 for a missing key, so a positive value
  // proves that the count will expire, here within 172,800 seconds.
  const long long ttl = redis.command({"TTL", key})->integer;
  EXPECT_GT(ttl, 0);
  EXPECT_LE(ttl, 2 * 86400);
}

TEST(ReplayedScores, ALogsBodyHasItsOwnCap) {
  TestServer server([](Settings& s) { s.score_body_cap = 32 << 10; });
  ApiClient api(server.port());
  const auto [id, token] = api.new_player("Ann");
  const BotGame game = play_bot_game(2026, 3000, 1000);
  const std::string log = rules::to_text(game.log);
  // The log alone is larger than the 32,768 bytes allowed, whatever the JSON around it adds.
  ASSERT_GT(log.size(), server.settings().score_body_cap);
  const ApiAnswer refused = api.submit(kBoard, token, 0, log);
  EXPECT_EQ(refused.status, 413);
  EXPECT_EQ(refused.body["ok"], false);
  EXPECT_EQ(api.submit(kBoard, token, 10).status, 200);
  // The other routes keep the small cap.
  const ApiAnswer name = api.post(
      "/api/v1/players", R"({"displayName":"Bob"})" + std::string(server.settings().body_cap, ' '));
  // Spaces after the object are valid JSON, so only the size can be at fault: the 21 bytes of the
  // object put the body past the cap.
  EXPECT_EQ(name.status, 413);
}

}  // namespace
}  // namespace server::testing
