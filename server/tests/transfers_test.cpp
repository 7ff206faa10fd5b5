// A player's game follows them to another device: the server keeps the log
// of their current game, a code hands their identity and that log over, and
// a device that is behind is told so instead of writing over a newer game.
#include "server/transfers.h"

#include <gtest/gtest.h>

#include "rules/game_log.h"
#include "server/backups.h"
#include "server/testing/stored_data.h"
#include "server/tests/doctored_logs.h"
#include "server/tests/leaderboard_fixture.h"
#include "tests/bot_game.h"

namespace server::testing {
namespace {

using nlohmann::json;

constexpr const char* kBackup = "/api/v1/backup";
constexpr const char* kStage = "/api/v1/backup/stage";
constexpr const char* kTransfers = "/api/v1/transfers";
constexpr const char* kRedeem = "/api/v1/transfers/redeem";

// A bot's game of `turns` on the token's next issued seed, as the game sends it.
struct Played {
  std::string log;
  std::string ticket;
  std::size_t events = 0;
};

Played play(ApiClient& api, const std::string& token, int turns) {
  const IssuedSeed seed = std::get<IssuedSeed>(api.next_seed(token));
  const BotGame game = play_bot_game(seed.seed, turns, 0, seed.ticket);
  return {rules::to_text(game.log), seed.ticket, game.log.events.size()};
}

long long reached(const std::string& log) {
  return replayed(log).reached;
}

ApiAnswer redeem(ApiClient& api, const std::string& code) {
  return api.post(kRedeem, json{{"code", code}}.dump());
}

ApiAnswer stage(ApiClient& api, const std::string& token, const Played& game, std::size_t events) {
  return api.post(kStage, json{{"ticket", game.ticket}, {"events", events}}.dump(), token);
}

TEST_F(LeaderboardTest, TheBackupGoesOnlyFurtherAndAShorterOrOlderGameIsBehind) {
  const auto [id, token] = api.new_player("Ann");
  EXPECT_EQ(api.get(kBackup, token).status, 404);
  EXPECT_EQ(api.post(kStage, "", token).body, (json{{"ahead", false}}));

  const Played first = play(api, token, 40);
  const std::string early = without_last(first.log, 20);
  ASSERT_EQ(api.submit(kBoard, token, reached(early), early).status, 200);
  ASSERT_EQ(api.submit(kBoard, token, reached(first.log), first.log).status, 200);
  ApiAnswer held = api.get(kBackup, token);
  ASSERT_EQ(held.status, 200);
  EXPECT_EQ(held.body["log"], first.log);
  EXPECT_EQ(held.body["events"], first.events);
  EXPECT_EQ(held.body["turns"], replayed(first.log).turns);

  // The early copy is behind the kept one, the whole is not.
  EXPECT_EQ(stage(api, token, first, first.events - 20).body["ahead"], true);
  EXPECT_EQ(stage(api, token, first, first.events).body["ahead"], false);
  const auto before = stored_data(server.redis().address());
  const ApiAnswer behind = api.submit(kBoard, token, 0, early);
  EXPECT_EQ(behind.status, 422);
  EXPECT_EQ(behind.body["reason"], "behind");
  EXPECT_NE(behind.body["error"].get<std::string>().find("behind"), std::string::npos);
  EXPECT_EQ(stored_data(server.redis().address()), before);

  // A newer game replaces it whatever its length; the older one is then behind.
  const Played second = play(api, token, 5);
  ASSERT_LT(second.events, first.events);
  ASSERT_EQ(api.submit(kBoard, token, 0, second.log).status, 200);
  held = api.get(kBackup, token);
  EXPECT_EQ(held.body["log"], second.log);
  EXPECT_EQ(stage(api, token, first, first.events + 100).body["ahead"], true);
  EXPECT_EQ(stage(api, token, second, second.events).body["ahead"], false);
  const ApiAnswer older = api.submit(kBoard, token, 0, first.log);
  EXPECT_EQ(older.status, 422);
  EXPECT_EQ(older.body["reason"], "behind");
  EXPECT_EQ(api.get(kBackup, token).body["log"], second.log);

  // Whose ticket and what it says are checked; nobody else's backup is shown.
  const auto [other, other_token] = api.new_player("Bob");
  EXPECT_EQ(stage(api, other_token, second, 0).status, 422);
  EXPECT_EQ(api.get(kBackup, other_token).status, 404);
  EXPECT_EQ(api.post(kStage, R"({"ticket":"abc","events":1})", token).status, 422);
  EXPECT_EQ(api.post(kStage, R"({"events":1})", token).status, 400);
  EXPECT_EQ(api.get(kBackup).status, 401);
}

TEST_F(LeaderboardTest, ACodeMovesThePlayerAndTheirGameOnceAndIsNeverStoredInTheClear) {
  const auto [id, token] = api.new_player("Ann");
  // The new device's further play is the rest of the same bot game, so it is
  // legal whatever the seed.
  const Played whole = play(api, token, 32);
  const Played game{without_last(whole.log, 2), whole.ticket, whole.events - 2};
  ASSERT_EQ(api.submit(kBoard, token, reached(game.log), game.log).status, 200);

  const ApiAnswer made = api.post(kTransfers, "", token);
  ASSERT_EQ(made.status, 201);
  const std::string code = made.body["code"];
  EXPECT_EQ(made.body["expiresIn"], 600);
  ASSERT_EQ(code.size(), kCodeLength);
  EXPECT_EQ(code.find_first_not_of(kCodeAlphabet), std::string::npos);
  for (const auto& [key, value] : stored_data(server.redis().address())) {
    EXPECT_EQ(key.find(code), std::string::npos) << key;
    EXPECT_EQ(value.find(code), std::string::npos) << key;
  }
  RedisConnection redis(server.redis().address());
  const long long ttl =
      redis.command({"PTTL", transfer_code_key(server.secrets().signing_key, code)})->integer;
  EXPECT_GT(ttl, 590'000);
  EXPECT_LE(ttl, 600'000);

  // Typed as a player might, it is taken once.
  const std::string typed = code.substr(0, 4) + "-" + code.substr(4);
  std::string lower;
  for (const char c : typed) lower += static_cast<char>(std::tolower(c));
  const ApiAnswer moved = redeem(api, lower);
  ASSERT_EQ(moved.status, 200) << moved.body;
  EXPECT_EQ(moved.body["id"], id);
  EXPECT_EQ(moved.body["displayName"], "Ann");
  EXPECT_EQ(moved.body["backup"]["log"], game.log);
  EXPECT_EQ(moved.body["backup"]["events"], game.events);
  const std::string new_token = moved.body["token"];
  EXPECT_NE(new_token, token);
  EXPECT_EQ(redeem(api, code).status, 404);

  // Both devices stay signed in as the player: the new one plays on, and the
  // old one is told it is behind rather than dropped.
  const std::string& further = whole.log;
  ASSERT_EQ(api.submit(kBoard, new_token, 0, further).status, 200);
  EXPECT_EQ(api.submit(kBoard, token, 0, game.log).body["reason"], "behind");
  EXPECT_EQ(api.get(kBackup, token).body["log"], further);
}

TEST_F(LeaderboardTest, ACodeEndsAfterTenMinutesOrWhenThePlayerMakesAnother) {
  const auto [ann, ann_token] = api.new_player("Ann");
  const auto [bob, bob_token] = api.new_player("Bob");
  RedisConnection redis(server.redis().address());

  const std::string expiring = api.post(kTransfers, "{}", ann_token).body["code"];
  // Redis ends the code as its 10 minutes would.
  redis.command({"PEXPIRE", transfer_code_key(server.secrets().signing_key, expiring), "1"});
  while (redis.command({"EXISTS", transfer_code_key(server.secrets().signing_key, expiring)})
             ->integer == 1) {
  }
  EXPECT_EQ(redeem(api, expiring).status, 404);

  const std::string voided = api.post(kTransfers, "", ann_token).body["code"];
  const std::string ann_code = api.post(kTransfers, "", ann_token).body["code"];
  const std::string bob_code = api.post(kTransfers, "", bob_token).body["code"];
  EXPECT_EQ(redeem(api, voided).status, 404);
  // Each code is its own player's, with that player's game or none.
  const ApiAnswer as_bob = redeem(api, bob_code);
  EXPECT_EQ(as_bob.body["id"], bob);
  EXPECT_EQ(as_bob.body["backup"], nullptr);
  EXPECT_EQ(redeem(api, ann_code).body["id"], ann);

  EXPECT_EQ(api.post(kTransfers, "", "").status, 401);
  EXPECT_EQ(api.post(kTransfers, R"({"code":1})", ann_token).status, 400);
}

TEST(Transfers, WrongCodesAreLimitedPerAddressAndMistypedOnesAreNotCounted) {
  TestServer server([](Settings& s) { s.transfer_misses = {3, 3600}; });
  ApiClient api(server.port());
  const auto [id, token] = api.new_player("Ann");
  const std::string code = api.post(kTransfers, "", token).body["code"];
  const std::string wrong = code[0] == '2' ? "3" + code.substr(1) : "2" + code.substr(1);
  struct Case {
    const char* what;
    std::string body;
    int status;
  };
  const std::vector<Case> mistyped = {
      {"too short", R"({"code":"ABC"})", 422},
      {"a look-alike", R"({"code":"ABCDEFG0"})", 422},
      {"far too long", json{{"code", std::string(100, 'A')}}.dump(), 422},
      {"not a string", R"({"code":12345678})", 400},
      {"no code", "{}", 400},
  };
  for (const Case& c : mistyped) EXPECT_EQ(api.post(kRedeem, c.body).status, c.status) << c.what;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(redeem(api, wrong).status, 404);
  const ApiAnswer barred = redeem(api, code);
  EXPECT_EQ(barred.status, 429);
  EXPECT_NE(barred.body["error"].get<std::string>().find("wrong transfer codes"),
            std::string::npos);
  // The right code is still there once the address may try again.
  RedisConnection redis(server.redis().address());
  redis.command({"DEL", "blockrise:rate:transfer-misses:127.0.0.1"});
  EXPECT_EQ(redeem(api, code).body["id"], id);
}

}  // namespace
}  // namespace server::testing
