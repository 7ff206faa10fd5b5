// Three hundred slow clients against one steady player, on loopback: the
// slow ones are closed by their deadlines and the player is answered as if
// they were not there.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "server/testing/api_client.h"
#include "server/testing/loopback.h"
#include "server/testing/test_server.h"

namespace server::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// At 200 ms a round this gives at most 150 rounds; the 120 prepared games go into the first of
// them and the rest ask for the top list alone.
constexpr auto kRun = 30s;
constexpr auto kHeaderTime = 2s;
// A deadline is kept when the connection closes within this much past it.
constexpr auto kSlack = 1500ms;
constexpr int kSlowClients = 300;
constexpr int kPerAddress = 30;
constexpr const char* kBoard = "leaderboard-placeholder";

// What a slow client sends at once, then one byte of at a time.
struct Slowness {
  const char* start;
  char drip;
};
// The first never ends its headers, the second declares 1000 body bytes and trickles them, and the
// third sends a whole request without a body and then single bytes after it.
constexpr Slowness kKinds[] = {
    {"GET /api/v1/health HTTP/1.1\r\nX-Slow: ", 'a'},
    {"POST /api/v1/players HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n{", ' '},
    {"POST /api/v1/players HTTP/1.1\r\nHost: x\r\n\r\n", 'P'},
};

struct Slow {
  std::unique_ptr<RawClient> client;
  Clock::time_point opened;
  int kind = 0;
  std::string from;
};

// Serves for the first connection and for each reopening. The clock starts once the client is
// built and before its first bytes go out, so the measured life includes sending them.
void open(Slow& slow, int port) {
  slow.client = std::make_unique<RawClient>(port, slow.from);
  slow.opened = Clock::now();
  slow.client->send(kKinds[slow.kind].start);
}

// Takes a copy because it sorts. The values must not be empty; of 120 values at 0.99 it picks
// index 118, the second largest.
double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(p * values.size()))];
}

TEST(SlowClients, CannotStopTheServerAnsweringOthers) {
  TestServer server([](Settings& s) {
    s.http.header_time = kHeaderTime;
    // Limits this high keep the rate limiter from refusing the steady player, so a status other
    // than 200 has another cause.
    s.per_address = {1 << 30, 60};
    s.per_player = {1 << 30, 60};
    s.seeds_per_request = 100;
  });
  ApiClient api(server.port());
  const auto [id, token] = api.new_player("Steady");
  std::vector<GenuineGame> games;
  games.reserve(120);
  // Played before the slow clients connect, so making the games is not in the measured times. The
  // submission below must pass the same 500 + 20 * i.
  for (int i = 0; i < 120; ++i) games.push_back(api.genuine_game(token, 500 + 20 * i));

  std::vector<Slow> slow(kSlowClients);
  for (int i = 0; i < kSlowClients; ++i) {
    slow[i].kind = i % 3;
    slow[i].from = "127.0.0." + std::to_string(2 + i / kPerAddress);
    open(slow[i], server.port());
  }
  std::atomic<bool> done{false};
  std::chrono::milliseconds longest{0};
  int closed = 0;
  // While it runs, only this thread touches the slow clients, the longest life and the closed
  // count.
  std::thread dripper([&] {
    auto next_drip = Clock::now();
    while (!done) {
      // Rebuilt each round because reopening changes a descriptor; polled[i] and slow[i] must keep
      // the same index.
      std::vector<pollfd> polled;
      polled.reserve(slow.size());
      for (const Slow& s : slow) polled.push_back({s.client->fd(), POLLIN, 0});
      ::poll(polled.data(), polled.size(), 50);
      for (size_t i = 0; i < slow.size(); ++i) {
        if (!(polled[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[4096];
        // Received bytes are an answer and leave the connection open; zero or an error counts as
        // its end.
        if (::recv(polled[i].fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) continue;
        longest = std::max(longest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                        Clock::now() - slow[i].opened));
        ++closed;
        open(slow[i], server.port());
      }
      if (Clock::now() < next_drip) continue;
      next_drip = Clock::now() + 500ms;
      for (Slow& s : slow) s.client->send(std::string(1, kKinds[s.kind].drip));
    }
  });

  std::vector<double> submits;
  std::vector<double> tops;
  const auto until = Clock::now() + kRun;
  for (size_t i = 0; Clock::now() < until; ++i) {
    const auto before = Clock::now();
    if (i < games.size()) {
      const ApiAnswer answer = api.submit(kBoard, token, 500 + 20 * i, games[i].log);
      EXPECT_EQ(answer.status, 200) << answer.body.dump();
      submits.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
    }
    const auto top_start = Clock::now();
    EXPECT_EQ(api.get(std::string("/api/v1/leaderboards/") + kBoard + "/top").status, 200);
    tops.push_back(std::chrono::duration<double, std::milli>(Clock::now() - top_start).count());
    std::this_thread::sleep_until(before + 200ms);
  }
  done = true;
  // The join must come before the counts are read below, as they are not atomic.
  dripper.join();

  ASSERT_FALSE(submits.empty());
  EXPECT_LT(percentile(submits, 0.99), 500) << "submissions, ms";
  EXPECT_LT(percentile(tops, 0.99), 500) << "top lists, ms";
  EXPECT_GE(closed, kSlowClients) << "every slow client was closed at least once";
  // The bound is 2000 + 1500 = 3500 ms, over all the connections that were closed.
  EXPECT_LE(longest, kHeaderTime + kSlack) << "the longest a slow connection lived";
}

}  // namespace
}  // namespace server::testing
