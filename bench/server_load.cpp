// The leaderboard server under load on loopback: client threads submit scores
// for their own players for a bounded time and count, each with the log of a
// short genuine game (20 to 100 turns) on a seed the server issued, which the
// server replays; prints one JSON line with accepted submissions a second and
// latency percentiles; then redis-benchmark's ZADD rate on the same Redis with
// as many clients, the floor a submission's one durable write stands on.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "rules/game_log.h"
#include "server/testing/api_client.h"
#include "server/testing/child_process.h"
#include "server/testing/test_server.h"
#include "tests/bot_game.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClients = 8;
constexpr int kMaxSubmissions = 20000;
constexpr int kGamesPerClient = kMaxSubmissions / kClients;
constexpr auto kMaxTime = std::chrono::seconds(5);
constexpr const char* kBoard = "leaderboard-placeholder";

struct Game {
  std::string log;
  long long score = 0;
};

// The client's games in the order of their seeds' issue, the order the server ranks them in.
std::vector<Game> play_games(int port, const std::string& token) {
  server::testing::ApiClient api(port);
  std::vector<Game> games;
  games.reserve(kGamesPerClient);
  for (int i = 0; i < kGamesPerClient; ++i) {
    const auto seed = std::get<server::IssuedSeed>(api.next_seed(token));
    const BotGame game = play_bot_game(seed.seed, 20 + 20 * (i % 5), 10, seed.ticket);
    games.push_back({rules::to_text(game.log), game.score});
  }
  return games;
}

// redis-benchmark's ZADD requests a second against `port`, 0 when it cannot run.
double zadd_rate(int port, const std::string& password) {
  const std::filesystem::path program = server::testing::find_program("redis-benchmark");
  if (program.empty()) return 0;
  const std::string command = program.string() + " -h 127.0.0.1 -p " + std::to_string(port) +
                              " -a " + password + " -c " + std::to_string(kClients) +
                              " -n 20000 -t zadd --csv 2>/dev/null";
  FILE* out = ::popen(command.c_str(), "r");
  if (!out) return 0;
  char line[512];
  double rate = 0;
  while (std::fgets(line, sizeof line, out)) {
    if (std::strncmp(line, "\"ZADD\",\"", 8) == 0) rate = std::atof(line + 8);
  }
  ::pclose(out);
  return rate;
}

double percentile(std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  const size_t at = std::min(sorted.size() - 1, static_cast<size_t>(p * sorted.size()));
  return sorted[at];
}

}  // namespace

int main() {
  server::testing::TestServer server([](server::Settings& s) {
    s.per_address = {1 << 30, 60};
    s.per_player = {1 << 30, 60};
    s.threads = kClients * 2;
    s.replay_threads = kClients;
    s.seeds_per_request = 100;
    s.seeds_per_day = {1 << 30, 86400};
  });
  std::vector<std::string> tokens;
  {
    server::testing::ApiClient api(server.port());
    for (int c = 0; c < kClients; ++c)
      tokens.push_back(api.new_player("B" + std::to_string(c)).second);
  }
  // The genuine games are played before the clock starts.
  std::vector<std::vector<Game>> games(kClients);
  {
    std::vector<std::thread> players;
    for (int c = 0; c < kClients; ++c)
      players.emplace_back([&, c] { games[c] = play_games(server.port(), tokens[c]); });
    for (std::thread& player : players) player.join();
  }
  std::atomic<int> sent{0};
  std::vector<std::vector<double>> latencies(kClients);
  std::vector<int> refused(kClients, 0);
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline = start + kMaxTime;
  std::vector<std::thread> clients;
  clients.reserve(kClients);
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      server::testing::ApiClient api(server.port());
      for (size_t i = 0; sent++ < kMaxSubmissions && Clock::now() < deadline; ++i) {
        // Past its games, a client sends its last again: the same game as it was is taken again.
        const Game& game = games[c][std::min(i, games[c].size() - 1)];
        const Clock::time_point before = Clock::now();
        const server::testing::ApiAnswer answer =
            api.submit(kBoard, tokens[c], game.score, game.log);
        const std::chrono::duration<double, std::milli> took = Clock::now() - before;
        if (answer.status == 200 && answer.body["accepted"] == true) {
          latencies[c].push_back(took.count());
        } else {
          ++refused[c];
        }
      }
    });
  }
  for (std::thread& client : clients) client.join();
  const std::chrono::duration<double> elapsed = Clock::now() - start;

  std::vector<double> all;
  int not_accepted = 0;
  for (int c = 0; c < kClients; ++c) {
    all.insert(all.end(), latencies[c].begin(), latencies[c].end());
    not_accepted += refused[c];
  }
  std::sort(all.begin(), all.end());
  const double zadds = zadd_rate(server.redis().port(), server.secrets().redis_password);
  std::printf(
      "{\"clients\":%d,\"accepted\":%zu,\"not_accepted\":%d,\"seconds\":%.2f,"
      "\"accepted_per_second\":%.0f,\"p50_ms\":%.3f,\"p90_ms\":%.3f,\"p99_ms\":%.3f,"
      "\"max_ms\":%.3f,\"zadd_per_second\":%.0f}\n",
      kClients, all.size(), not_accepted, elapsed.count(), all.size() / elapsed.count(),
      percentile(all, 0.5), percentile(all, 0.9), percentile(all, 0.99),
      all.empty() ? 0.0 : all.back(), zadds);
  return not_accepted == 0 ? 0 : 1;
}
