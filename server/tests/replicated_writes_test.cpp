// Writes acknowledged only once a replica holds them: without one a score is
// pending, and the same game sent again once one is back is the same game.
#include <gtest/gtest.h>

#include <thread>

#include "rules/game_log.h"
#include "server/tests/leaderboard_fixture.h"
#include "tests/bot_game.h"

namespace server::testing {
namespace {

using namespace std::chrono_literals;

class ReplicatedWrites : public ::testing::Test {
 protected:
  // The replica, started on its data and following the server's Redis.
  void follow() {
    // Redis waits 5 s by default for more replicas before a full sync; one is
    // all there is, and the wait alone came near the 10 s bound under load.
    RedisConnection primary(server.redis().address());
    primary.command({"CONFIG", "SET", "repl-diskless-sync-delay", "0"});
    replica.start();
    RedisConnection connection(replica.address());
    connection.command({"CONFIG", "SET", "masterauth", server.secrets().redis_password});
    connection.command({"REPLICAOF", "127.0.0.1", std::to_string(server.redis().port())});
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < until) {
      const Reply info = connection.command({"INFO", "replication"});
      if (std::string(info->str, info->len).find("master_link_status:up") != std::string::npos)
        break;
      std::this_thread::sleep_for(20ms);
    }
    // Linked is not yet acknowledging: the first write the server makes must
    // not be the one that finds out.
    while (std::chrono::steady_clock::now() < until) {
      const Reply held = primary.command({"WAIT", "1", "200"});
      if (held->type == REDIS_REPLY_INTEGER && held->integer >= 1) return;
    }
    FAIL() << "the replica did not catch up";
  }

  TestServer server{[](Settings& s) {
    s.wait_replicas = 1;
    // Long enough for a loaded machine's replica, short for the pending cases.
    s.wait_ms = 1000;
  }};
  RedisProcess replica{server.folder() / "replica", server.secrets().redis_password};
  ApiClient api{server.port()};
};

TEST_F(ReplicatedWrites, AScoreNoReplicaHoldsIsPendingUntilTheSameGameComesAgain) {
  follow();
  const auto [id, token] = api.new_player("Careful");
  const GenuineGame first = api.genuine_game(token, 100);
  ASSERT_EQ(api.submit(kBoard, token, 100, first.log).status, 200);

  replica.kill();
  const GenuineGame second = api.genuine_game(token, 200);
  const ApiAnswer pending = api.submit(kBoard, token, 200, second.log);
  EXPECT_EQ(pending.status, 503);
  EXPECT_EQ(pending.body["error"], "the score is pending: send the same game again");
  EXPECT_EQ(api.post("/api/v1/players", R"({"displayName":"Later"})").body["error"],
            "the change is pending: send the same request again");
  EXPECT_EQ(api.get("/api/v1/ready").status, 200) << "the primary still answers";

  follow();
  // On a new connection: the old one idled past the server's deadline meanwhile.
  const ApiAnswer again = ApiClient(server.port()).submit(kBoard, token, 200, second.log);
  ASSERT_EQ(again.status, 200) << again.body.dump();
  EXPECT_EQ(again.body["score"], 200);
  EXPECT_EQ(again.body["rank"], 1);
  RedisConnection copy(replica.address());
  const Reply best = copy.command({"ZSCORE", Store::board_key(kBoard), id});
  ASSERT_EQ(best->type, REDIS_REPLY_STRING);
  EXPECT_EQ(std::string(best->str, best->len), "200");
}

TEST_F(ReplicatedWrites, ADailyRunNoReplicaHeldIsRankedWhenTheSameRunComesAgain) {
  follow();
  const std::string token = api.new_player("Daily").second;
  const ApiAnswer today = api.get("/api/v1/daily", token);
  ASSERT_EQ(today.status, 200) << today.body.dump();
  const std::uint64_t seed = std::stoull(today.body["seed"].get<std::string>(), nullptr, 16);
  const BotGame run = play_bot_game(seed, 3000, 0, today.body["ticket"], today.body["date"]);
  const BotGame other = play_bot_game(seed, 3000, 0, today.body["ticket"], today.body["date"], 1);
  ASSERT_NE(rules::to_text(other.log), rules::to_text(run.log));
  const auto send = [&](const BotGame& game) {
    // A new connection each time: the one before may have idled past the server's deadline.
    return ApiClient(server.port())
        .post("/api/v1/daily/" + today.body["date"].get<std::string>() + "/scores",
              nlohmann::json{{"score", game.score}, {"log", rules::to_text(game.log)}}.dump(),
              token);
  };

  replica.kill();
  EXPECT_EQ(send(run).status, 503);
  follow();
  // A replica just back may still miss the deadline under load: sent again, as the game does.
  ApiAnswer again = send(run);
  for (int tries = 0; again.status == 503 && tries < 20; ++tries) again = send(run);
  ASSERT_EQ(again.status, 200) << again.body.dump();
  EXPECT_EQ(again.body["ranked"], true);
  EXPECT_FALSE(again.body.contains("practice"));
  EXPECT_EQ(again.body["score"], run.score);
  EXPECT_EQ(again.body["streak"], 1);
  // Another run of that player that day is still practice.
  const ApiAnswer later = send(other);
  ASSERT_EQ(later.status, 200) << later.body.dump();
  EXPECT_EQ(later.body["practice"], true);
  EXPECT_EQ(later.body["score"], run.score);
}

TEST_F(ReplicatedWrites, TheReadinessCheckFailsWithoutThePrimary) {
  EXPECT_EQ(api.get("/api/v1/ready").status, 200);
  server.redis().kill();
  const ApiAnswer ready = api.get("/api/v1/ready");
  EXPECT_EQ(ready.status, 503);
  EXPECT_EQ(ready.body["ok"], false);
}

}  // namespace
}  // namespace server::testing
