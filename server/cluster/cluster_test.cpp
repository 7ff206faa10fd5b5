// The cluster of scripts/cluster.sh under load on loopback: haproxy, game
// servers, a Redis primary with its replica and three Sentinels. Killing the
// primary or a server loses no acknowledged submission; throughput is printed
// for one, two and three servers.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "rules/game_log.h"
#include "server/store.h"
#include "server/testing/api_client.h"
#include "server/testing/cluster_process.h"
#include "server/testing/test_server.h"
#include "server/tickets.h"

namespace server::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kBoard = "leaderboard-placeholder";
constexpr int kThroughputClients = 16;
constexpr int kFaultClients = 8;
constexpr auto kThroughputRun = 2s;
constexpr auto kFaultDeadline = 60s;

// Limits no test client reaches: the load comes from one address through the balancer.
const std::vector<std::string> kOpenLimits = {
    "--address-limit",       "100000000", "--player-limit",          "100000000",
    "--seeds-per-request",   "100",       "--seed-requests-per-day", "100000",
    "--players-per-address", "100000"};

// The folders of this run's clusters, under the build folder the tests run in.
std::filesystem::path clusters_folder() {
  return std::filesystem::current_path() / ("cluster-test-" + std::to_string(::getpid()));
}

std::filesystem::path cluster_folder(const std::string& name) {
  const std::filesystem::path dir = clusters_folder() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir.parent_path());
  return dir;
}

// A test's folder and its log, once it passed: a failed one's stay for a look.
void remove_cluster_folder(const std::string& name) {
  std::filesystem::remove_all(clusters_folder() / name);
  std::filesystem::remove(clusters_folder() / (name + ".log"));
  std::error_code not_empty;
  std::filesystem::remove(clusters_folder(), not_empty);
}

// One player's games, made before the load so that playing them costs the
// servers alone; sent in the order their seeds were issued.
struct Player {
  std::string id;
  std::string token;
  std::vector<GenuineGame> games;
  std::vector<std::string> seeds;  // each game's, as the store names it
  int acknowledged = -1;           // the last game answered 200
};

Player new_player(int port, const std::string& name, int games) {
  ApiClient api(port);
  Player player;
  std::tie(player.id, player.token) = api.new_player(name);
  for (int i = 0; i < games; ++i) {
    player.games.push_back(api.genuine_game(player.token, 1));
    player.seeds.push_back(seed_hex(rules::parse_log(player.games.back().log).log->seed));
  }
  return player;
}

std::vector<Player> new_players(int port, int count, int games) {
  std::vector<Player> players(count);
  std::vector<std::thread> makers;
  makers.reserve(count);
  for (int i = 0; i < count; ++i)
    makers.emplace_back([&, i] {
      try {
        players[i] = new_player(port, "Load" + std::to_string(i), games);
      } catch (const std::exception& e) {
        ADD_FAILURE() << "player " << i << ": " << e.what();
      }
    });
  for (std::thread& maker : makers) maker.join();
  return players;
}

// What the clients saw: acknowledged submissions, and the answers that were not.
struct Tally {
  std::atomic<int> acknowledged{0};
  std::atomic<int> failed{0};
  std::mutex mutex;
  std::vector<Clock::time_point> failures;
  Clock::time_point last_ack;
};

// Each player sends its games one after another through `port`, each again
// after a short pause until it is acknowledged, as the game does, until
// `over` or its games run out.
std::vector<std::thread> load(int port, std::vector<Player>& players, Tally& tally,
                              const std::atomic<bool>& over) {
  std::vector<std::thread> clients;
  clients.reserve(players.size());
  for (Player& player : players) {
    clients.emplace_back([port, &player, &tally, &over] {
      ApiClient api(port);
      for (size_t i = 0; i < player.games.size() && !over;) {
        const ApiAnswer answer = api.submit(kBoard, player.token, 1, player.games[i].log);
        const Clock::time_point now = Clock::now();
        if (answer.status == 200) {
          player.acknowledged = static_cast<int>(i++);
          ++tally.acknowledged;
          const std::lock_guard lock(tally.mutex);
          tally.last_ack = now;
          continue;
        }
        EXPECT_TRUE(answer.status == 0 || answer.status == 502 || answer.status == 503)
            << answer.status << " " << answer.body.dump();
        ++tally.failed;
        {
          const std::lock_guard lock(tally.mutex);
          tally.failures.push_back(now);
        }
        std::this_thread::sleep_for(50ms);
      }
    });
  }
  return clients;
}

void wait_for(const std::function<bool()>& done, std::chrono::seconds deadline) {
  const auto until = Clock::now() + deadline;
  while (!done() && Clock::now() < until) std::this_thread::sleep_for(10ms);
}

// Every acknowledged game is the player's latest in Redis at `port`, or an
// earlier game of the player's is.
void expect_acknowledged_kept(const ClusterProcess& cluster, int port,
                              const std::vector<Player>& players) {
  RedisConnection redis(cluster.redis(port));
  for (const Player& player : players) {
    if (player.acknowledged < 0) continue;
    const Reply stored = redis.command({"HGET", Store::game_key(player.id), "seed"});
    ASSERT_EQ(stored->type, REDIS_REPLY_STRING) << player.id;
    const std::string seed(stored->str, stored->len);
    const auto at = std::find(player.seeds.begin(), player.seeds.end(), seed);
    ASSERT_NE(at, player.seeds.end()) << player.id;
    EXPECT_GE(at - player.seeds.begin(), player.acknowledged) << player.id;
  }
}

// What one player takes in Redis, for the arithmetic of how many one holds:
// their keys and their share of the players' hash and of the board.
void print_memory(const ClusterProcess& cluster, const Player& player) {
  RedisConnection redis(cluster.redis(cluster.primary_port()));
  const auto usage = [&](const std::string& key) {
    const Reply reply = redis.command({"MEMORY", "USAGE", key});
    return reply->type == REDIS_REPLY_INTEGER ? reply->integer : 0;
  };
  const long long players = redis.command({"HLEN", Store::kPlayersKey})->integer;
  const long long ranked = redis.command({"ZCARD", Store::board_key(kBoard)})->integer;
  ASSERT_GT(players, 0);
  ASSERT_GT(ranked, 0);
  const long long own = usage(Store::game_key(player.id)) + usage(Store::issued_key(player.id));
  const double shared = static_cast<double>(usage(Store::kPlayersKey)) / players +
                        static_cast<double>(usage(Store::board_key(kBoard))) / ranked;
  std::printf("cluster: a player takes about %.0f bytes in Redis (%lld of their own keys)\n",
              own + shared, own);
}

class Cluster : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = ClusterProcess::missing(); !why.empty()) GTEST_SKIP() << why;
  }
  void TearDown() override {
    if (!HasFailure()) remove_cluster_folder(name_);
  }
  std::filesystem::path folder(const std::string& name) {
    name_ = name;
    return cluster_folder(name);
  }

 private:
  std::string name_;
};

TEST_F(Cluster, ThroughputGrowsWithTheServersAndASecondStartKeepsTheData) {
  const std::filesystem::path dir = folder("throughput");
  std::optional<Player> first;
  std::vector<double> rates;
  for (int servers = 1; servers <= 3; ++servers) {
    ClusterProcess cluster(BLOCKRISE_CLUSTER_SCRIPT, BLOCKRISE_SERVER_PROGRAM, dir, servers,
                           kOpenLimits);
    if (!first) {
      first = new_player(cluster.http_port(), "First", 1);
      ASSERT_EQ(ApiClient(cluster.http_port())
                    .submit(kBoard, first->token, 1, first->games[0].log)
                    .status,
                200);
    } else {
      // The secrets and the data outlived the restart: the token still signs in.
      const ApiAnswer standing =
          ApiClient(cluster.http_port())
              .get(std::string("/api/v1/leaderboards/") + kBoard + "/players/" + first->id);
      EXPECT_EQ(standing.status, 200) << standing.body.dump();
      EXPECT_EQ(ApiClient(cluster.http_port()).seeds(first->token).status, 200);
    }
    std::vector<Player> players = new_players(cluster.http_port(), kThroughputClients, 800);
    Tally tally;
    std::atomic<bool> over{false};
    const auto start = Clock::now();
    std::vector<std::thread> clients = load(cluster.http_port(), players, tally, over);
    std::this_thread::sleep_for(kThroughputRun);
    over = true;
    for (std::thread& client : clients) client.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    rates.push_back(tally.acknowledged / seconds);
    std::printf("cluster: %d server(s), %d clients: %.0f acknowledged submissions a second\n",
                servers, kThroughputClients, rates.back());
    EXPECT_EQ(tally.failed, 0);
    if (servers == 3) print_memory(cluster, players.front());
    for (const Player& player : players)
      EXPECT_LT(player.acknowledged + 1, static_cast<int>(player.games.size()))
          << "a client ran out of games: the figure is short";
  }
  std::printf("cluster: 2 servers / 1 = %.2f, 3 servers / 1 = %.2f\n", rates[1] / rates[0],
              rates[2] / rates[0]);
}

TEST_F(Cluster, KillingThePrimaryLosesNoAcknowledgedSubmission) {
  ClusterProcess cluster(BLOCKRISE_CLUSTER_SCRIPT, BLOCKRISE_SERVER_PROGRAM, folder("failover"), 3,
                         kOpenLimits);
  std::vector<Player> players = new_players(cluster.http_port(), kFaultClients, 600);
  const int primary = cluster.primary_port();
  ASSERT_NE(primary, 0);
  // The Sentinels learn of the replica from the primary's INFO, up to 10 s
  // after their start: the load starts after, so it still runs at the kill.
  wait_for([&] { return cluster.sentinels_know_a_replica(); }, 20s);
  Tally tally;
  std::atomic<bool> over{false};
  std::vector<std::thread> clients = load(cluster.http_port(), players, tally, over);
  wait_for([&] { return tally.acknowledged >= 100; }, 20s);
  const int before = tally.acknowledged;
  const Clock::time_point killed = Clock::now();
  cluster.signal("redis-" + std::to_string(primary), SIGKILL);
  // Until the Sentinels name another primary and the clients have been
  // answered again for a while.
  std::optional<Clock::time_point> switched;
  wait_for(
      [&] {
        if (!switched && cluster.primary_port() != primary) switched = Clock::now();
        const std::lock_guard lock(tally.mutex);
        return switched && !tally.failures.empty() && tally.last_ack > tally.failures.back() + 2s;
      },
      kFaultDeadline);
  over = true;
  for (std::thread& client : clients) client.join();

  ASSERT_GE(before, 100);
  const auto out_of_games = std::count_if(players.begin(), players.end(), [](const Player& p) {
    return p.acknowledged + 1 >= static_cast<int>(p.games.size());
  });
  ASSERT_FALSE(tally.failures.empty())
      << "the kill went unnoticed; clients out of games: " << out_of_games;
  const auto window = std::chrono::duration<double>(tally.failures.back() - killed).count();
  const double promoted_after =
      switched ? std::chrono::duration<double>(*switched - killed).count() : -1;
  std::printf(
      "cluster: primary killed after %d acknowledged; the Sentinels named the replica after "
      "%.1f s; no acknowledgement for %.1f s, %d answers not acknowledged, %d acknowledged in "
      "all\n",
      before, promoted_after, window, tally.failed.load(), tally.acknowledged.load());
  const int promoted = cluster.primary_port();
  EXPECT_NE(promoted, primary) << "the Sentinels promoted the replica";
  EXPECT_GT(tally.acknowledged, before) << "the servers recovered by themselves";
  expect_acknowledged_kept(cluster, promoted, players);
  for (int i = 0; i < cluster.servers(); ++i)
    EXPECT_EQ(ApiClient(cluster.server_port(i)).get("/api/v1/ready").status, 200) << i;
}

TEST_F(Cluster, TheBalancerRoutesAroundAKilledServer) {
  ClusterProcess cluster(BLOCKRISE_CLUSTER_SCRIPT, BLOCKRISE_SERVER_PROGRAM, folder("server-kill"),
                         3, kOpenLimits);
  std::vector<Player> players = new_players(cluster.http_port(), kFaultClients, 600);
  Tally tally;
  std::atomic<bool> over{false};
  std::vector<std::thread> clients = load(cluster.http_port(), players, tally, over);
  wait_for([&] { return tally.acknowledged >= 100; }, 20s);
  const Clock::time_point killed = Clock::now();
  cluster.signal("server-" + std::to_string(cluster.server_port(0)), SIGKILL);
  const int at_kill = tally.acknowledged;
  wait_for([&] { return Clock::now() > killed + 3s && tally.acknowledged >= at_kill + 200; }, 20s);
  over = true;
  for (std::thread& client : clients) client.join();

  std::printf("cluster: a server killed; %d answers not acknowledged, %d acknowledged in all\n",
              tally.failed.load(), tally.acknowledged.load());
  EXPECT_GE(tally.acknowledged, at_kill + 200);
  // Its checks take it out within two intervals of 500 ms.
  for (const Clock::time_point failure : tally.failures) EXPECT_LT(failure, killed + 1500ms);
  expect_acknowledged_kept(cluster, cluster.primary_port(), players);
}

}  // namespace
}  // namespace server::testing
