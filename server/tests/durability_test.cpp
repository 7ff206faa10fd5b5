// Redis killed, then the game server, under concurrent submissions: every
// submission answered as accepted is still there after both restart.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "server/testing/api_client.h"
#include "server/testing/genuine_logs.h"
#include "server/testing/loopback.h"
#include "server/testing/test_server.h"

namespace server::testing {
namespace {

// Kills Redis and then the server program while several threads submit rising scores, and checks
// that no score answered with 200 was lost. Each thread notes the best score accepted from it.
// After Redis restarts on the same folder the notes are compared with the stored board directly,
// and after the server restarts they are compared again through its API. The threads must be
// joined before the notes are read.
constexpr const char* kBoard = "leaderboard-placeholder";
constexpr int kThreads = 8;
constexpr int kSubmissionsPerThread = 400;
// The threads send at most 8 * 400 = 3200 submissions, so 300 accepted ones leave plenty still to
// come when Redis is killed.
constexpr int kAcceptedBeforeTheKill = 300;
constexpr auto kLoadDeadline = std::chrono::seconds(20);

// The server program on a free port, once its health check answers.
std::unique_ptr<ChildProcess> start_server(const TempFolder& folder, const RedisProcess& redis,
                                           int& port) {
  // Each start picks a port anew, so clients made for an earlier server process must be replaced.
  port = free_port();
  // The limits are set at a million so that the load is not turned away for its rate.
  auto process = std::make_unique<ChildProcess>(
      std::vector<std::string>{BLOCKRISE_SERVER_PROGRAM, "--port", std::to_string(port),
                               "--redis-port", std::to_string(redis.port()), "--secrets",
                               (folder.path() / "secrets.json").string(), "--static", "",
                               "--address-limit", "1000000", "--player-limit", "1000000"},
      folder.path() / "server.log");
  ApiClient api(port);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    if (api.get("/api/v1/health").status == 200) return process;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // This marks the test failed without ending it, and the process is still returned, so the caller
  // does not get a null pointer.
  ADD_FAILURE() << "the server did not start; see " << (folder.path() / "server.log");
  return process;
}

TEST(Durability, AcceptedSubmissionsSurviveKillingRedisAndThenTheServer) {
  TempFolder folder;
  const Secrets secrets = make_secrets();
  // The file has to exist before the server starts, and it holds the same password Redis is given.
  ASSERT_TRUE(std::holds_alternative<Secrets>(
      create_secrets_file(folder.path() / "secrets.json", secrets)));
  RedisProcess redis(folder.path() / "redis", secrets.redis_password);
  redis.start();
  int port = 0;
  std::unique_ptr<ChildProcess> game_server = start_server(folder, redis, port);

  std::vector<std::pair<std::string, std::string>> players;
  {
    ApiClient api(port);
    for (int t = 0; t < kThreads; ++t) players.push_back(api.new_player("P" + std::to_string(t)));
  }
  // -1 marks a thread with nothing accepted. Each thread writes only its own slot, so no lock is
  // needed.
  std::vector<long long> best_accepted(kThreads, -1);
  std::atomic<int> accepted{0};
  std::atomic<bool> over{false};
  std::vector<std::thread> load;
  load.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    // The index is copied because the loop goes on changing it while the thread runs.
    load.emplace_back([&, t] {
      ApiClient api(port);
      for (int i = 1; i <= kSubmissionsPerThread && !over; ++i) {
        // Scores rise within a thread and differ between threads: thread 3 sends 13, 23, 33 and so
        // on.
        const long long score = i * 10 + t;
        const ApiAnswer answer = api.submit(kBoard, players[t].second, score);
        // Without a 200 nothing was promised, so the score is not noted, even if it did reach
        // Redis.
        if (answer.status != 200) continue;
        EXPECT_EQ(answer.body["accepted"], true);
        EXPECT_EQ(answer.body["score"], score);
        best_accepted[t] = std::max(best_accepted[t], answer.body["score"].get<long long>());
        ++accepted;
      }
    });
  }
  const auto deadline = std::chrono::steady_clock::now() + kLoadDeadline;
  while (accepted < kAcceptedBeforeTheKill && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  redis.kill();
  // For this moment the server runs with its Redis gone, and whatever it still answers with 200 is
  // held to the same promise.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  game_server->stop(SIGKILL);
  over = true;
  for (std::thread& thread : load) thread.join();
  ASSERT_GE(accepted, kAcceptedBeforeTheKill);

  redis.start();
  RedisConnection connection(redis.address());
  for (int t = 0; t < kThreads; ++t) {
    // A thread the others outran before the kill had nothing accepted, so nothing to keep.
    if (best_accepted[t] < 0) continue;
    const Reply stored = connection.command({"ZSCORE", Store::board_key(kBoard), players[t].first});
    ASSERT_EQ(stored->type, REDIS_REPLY_STRING) << "player " << t;
    // The stored score may be higher than the noted one: a submission can be saved and its answer
    // lost in the kill.
    EXPECT_GE(std::stoll(std::string(stored->str, stored->len)), best_accepted[t])
        << "player " << t;
  }

  game_server = start_server(folder, redis, port);
  ApiClient api(port);
  for (int t = 0; t < kThreads; ++t) {
    if (best_accepted[t] < 0) continue;
    const ApiAnswer standing =
        api.get(std::string("/api/v1/leaderboards/") + kBoard + "/players/" + players[t].first);
    ASSERT_EQ(standing.status, 200);
    EXPECT_GE(standing.body["score"].get<long long>(), best_accepted[t]);
  }
  const long long highest = kHighGenuineScore;
  // The token was issued before both kills, so this also shows that players can still sign in and
  // submit afterwards.
  EXPECT_EQ(api.submit(kBoard, players[0].second, highest).body["score"], highest);
}

}  // namespace
}  // namespace server::testing
