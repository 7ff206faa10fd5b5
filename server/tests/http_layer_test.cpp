// The HTTP layer as a hostile client meets it: one reading of every framing,
// bounded headers, pipelines answered in order, and refusals that cost
// nothing durable.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "server/testing/loopback.h"
#include "server/tests/doctored_logs.h"
#include "server/tests/leaderboard_fixture.h"

namespace server::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Sends raw bytes and ordinary requests to a server running inside the test process, then checks
// the status, the JSON body and whether the connection stays open. Two small parsers split a raw
// answer into its status line and its body. Several tests tighten a setting first, so that a
// deadline, a full replay queue or a spent rate is reached quickly. The refusal tests also compare
// Redis's own counters before and after, which shows a write even where it leaves no key behind.
std::string status_line(const std::string& answer) {
  return answer.substr(0, answer.find("\r\n"));
}

json body_of(const std::string& answer) {
  const size_t head_end = answer.find("\r\n\r\n");
  // Without the blank line that ends the headers the result is a null JSON, whose "ok" does not
  // equal false, so the caller's check fails.
  if (head_end == std::string::npos) return json();
  return json::parse(answer.substr(head_end + 4), nullptr, false);
}

// This process's resident memory, in bytes: the server runs in it.
long long resident_bytes() {
  std::ifstream status("/proc/self/statm");
  long long pages = 0;
  long long resident = 0;
  // statm counts in pages, not bytes: the first field is the total size, the second the resident
  // part.
  status >> pages >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

TEST_F(LeaderboardTest, EveryFramingWithTwoReadingsIsRefused400AndTheConnectionClosed) {
  const std::string post = "POST /api/v1/players HTTP/1.1\r\nHost: x\r\n";
  // These are 21 bytes, the number the cases below write as 21, +21, -21 and 0x15 (hex 15 is 21),
  // so it is the spelling of the length that is at fault there, not its value.
  const std::string body = R"({"displayName":"Ann"})";
  const std::string length = "Content-Length: " + std::to_string(body.size()) + "\r\n";
  // Chunks of 5 and 16 (hex 10) bytes.
  const std::string chunked =
      "5\r\n" + body.substr(0, 5) + "\r\n10\r\n" + body.substr(5) + "\r\n0\r\n\r\n";
  struct Case {
    const char* what;
    std::string request;
  };
  const std::vector<Case> cases = {
      {"two different lengths", post + length + "Content-Length: 3\r\n\r\n" + body},
      {"the same length twice", post + length + length + "\r\n" + body},
      {"a list of lengths", post + "Content-Length: 21, 21\r\n\r\n" + body},
      {"a length, then chunked", post + length + "Transfer-Encoding: chunked\r\n\r\n" + chunked},
      {"chunked, then a length",
       post + "Transfer-Encoding: chunked\r\n" + length + "\r\n" + chunked},
      {"a space before the colon", post + "Transfer-Encoding : chunked\r\n\r\n" + chunked},
      {"a folded line", post + "X-Note: a\r\n b\r\n" + length + "\r\n" + body},
      {"a signed length", post + "Content-Length: +21\r\n\r\n" + body},
      {"a negative length", post + "Content-Length: -21\r\n\r\n" + body},
      {"a length in hex", post + "Content-Length: 0x15\r\n\r\n" + body},
      {"a bare line feed", "POST /api/v1/players HTTP/1.1\nHost: x\r\n" + length + "\r\n" + body},
      {"a coding but chunked", post + "Transfer-Encoding: gzip\r\n\r\n" + body},
      {"chunked twice",
       post + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked},
      {"chunked, then another coding", post + "Transfer-Encoding: chunked, gzip\r\n\r\n" + chunked},
      {"a chunk size that is no number",
       post + "Transfer-Encoding: chunked\r\n\r\nzz\r\n{}\r\n0\r\n\r\n"},
      {"no request line", "\r\n\r\n"},
      {"a path that is no path", "GET api HTTP/1.1\r\nHost: x\r\n\r\n"},
  };
  for (const Case& c : cases) {
    // Each case needs a connection of its own, because the server is expected to close it after
    // the refusal.
    RawClient client(server.port());
    client.send(c.request);
    const std::string answer = client.answer();
    EXPECT_EQ(status_line(answer), "HTTP/1.1 400 Bad Request") << c.what << "\n" << answer;
    EXPECT_EQ(body_of(answer)["ok"], false) << c.what;
    EXPECT_TRUE(client.closed_within(2s)) << c.what;
    EXPECT_EQ(ApiClient(server.port()).get("/api/v1/health").status, 200) << c.what;
  }
  // Many of the refused requests carried a valid name, so a count of zero shows that none was
  // acted on under either reading.
  EXPECT_EQ(players_stored(), 0);
  // The one reading that stands: a chunked body is taken.
  RawClient client(server.port());
  client.send(post + "Transfer-Encoding: chunked\r\n\r\n" + chunked);
  EXPECT_EQ(status_line(client.answer()), "HTTP/1.1 201 Created");
  EXPECT_EQ(players_stored(), 1);
}

TEST_F(LeaderboardTest, AHeaderBlockOverItsBoundsIsRefused431AndCostsNoMemory) {
  RawClient lines(server.port());
  std::string many = "GET /api/v1/health HTTP/1.1\r\nHost: x\r\n";
  // With Host this makes 101 header lines in less than a thousand bytes: many lines, but a small
  // block.
  for (int i = 0; i < 100; ++i) many += "X-" + std::to_string(i) + ": a\r\n";
  lines.send(many + "\r\n");
  EXPECT_EQ(status_line(lines.answer()), "HTTP/1.1 431 Request Header Fields Too Large");

  // Each line is 109 bytes, repeated until the block passes 1 MiB. No blank line is ever added, so
  // however often the block is sent, the server sees headers that have not ended.
  const std::string line = "X-Pad: " + std::string(100, 'p') + "\r\n";
  std::string block = "GET /api/v1/health HTTP/1.1\r\nHost: x\r\n";
  while (block.size() < (1 << 20)) block += line;
  {
    RawClient client(server.port());
    // Only the server's memory is measured, after a first refusal: the block is
    // made, the connection open and the refusal's path taken before.
    const long long before = resident_bytes();
    // Ten megabytes of header lines, while the server takes them.
    for (int sent = 0; sent < 10 && client.send(block);) ++sent;
    const std::string answer = client.answer();
    EXPECT_EQ(status_line(answer), "HTTP/1.1 431 Request Header Fields Too Large") << answer;
    EXPECT_EQ(body_of(answer)["ok"], false);
    // Ten blocks of over 1 MiB would raise the resident memory by more than this bound if the
    // server kept them all.
    EXPECT_LT(resident_bytes() - before, 10 << 20);
  }
  EXPECT_EQ(ApiClient(server.port()).get("/api/v1/health").status, 200);
}

TEST_F(LeaderboardTest, PipelinedRequestsAreAnsweredInOrderOnOneKeptConnection) {
  api.new_player("Ann");
  RawClient client(server.port());
  const std::string get = " HTTP/1.1\r\nHost: x\r\n\r\n";
  // All four requests go out in one send, before any answer is read. The length of 19 must match
  // the last body exactly, or the health request sent later on this connection would be read from
  // the wrong byte.
  client.send("GET /api/v1/health" + get + "GET " + kTop + get + "GET /api/v1/nothing" + get +
              "POST /api/v1/players HTTP/1.1\r\nHost: x\r\nContent-Length: 19\r\n\r\n" +
              R"({"displayName":"B"})");
  const std::string health = client.answer();
  EXPECT_EQ(status_line(health), "HTTP/1.1 200 OK");
  EXPECT_EQ(body_of(health)["ok"], true);
  const std::string top = client.answer();
  EXPECT_EQ(status_line(top), "HTTP/1.1 200 OK");
  EXPECT_TRUE(body_of(top)["entries"].is_array()) << top;
  // A 404 is an ordinary answer: it leaves the connection open and the request behind it is still
  // served.
  EXPECT_EQ(status_line(client.answer()), "HTTP/1.1 404 Not Found");
  const std::string made = client.answer();
  EXPECT_EQ(status_line(made), "HTTP/1.1 201 Created") << made;
  EXPECT_EQ(body_of(made)["displayName"], "B");
  // Still open after all four.
  client.send("GET /api/v1/health" + get);
  EXPECT_EQ(status_line(client.answer()), "HTTP/1.1 200 OK");
  EXPECT_EQ(players_stored(), 2);
}

TEST(HttpDeadlines, AConnectionThatSendsTooSlowlyIsClosedByItsDeadline) {
  TestServer server([](Settings& s) { s.http.header_time = 1s; });
  RawClient header(server.port());
  header.send("GET /api/v1/health HTTP/1.1\r\n");
  RawClient body(server.port());
  // The headers are complete here, but only 1 of the 100 promised bytes follows. Of the other two
  // connections, one stops within its headers and one sends nothing.
  body.send("POST /api/v1/players HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{");
  RawClient idle(server.port());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(header.closed_within(3s));
  EXPECT_TRUE(body.closed_within(3s));
  EXPECT_TRUE(idle.closed_within(3s));
  // The three waits run one after another and could take up to 9 seconds together, so this bound
  // shows that the deadlines run side by side.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

TEST(HttpDeadlines, AReplayThatCannotStartInTimeIsAnswered503WithRetryAfter) {
  TestServer server([](Settings& s) {
    s.replay_threads = 1;
    s.replay_queue = 1;
    s.replay_wait_ms = 1;
  });
  ApiClient api(server.port());
  const std::string token = api.new_player("Ann").second;
  std::vector<std::string> bodies;
  // The games are made before any thread starts, so the submissions arrive close together and
  // compete for one replay thread and one place in the queue.
  for (int i = 0; i < 8; ++i) {
    const GenuineGame game = api.genuine_game(token, kHighGenuineScore);
    bodies.push_back(json{{"score", kHighGenuineScore}, {"log", game.log}}.dump());
  }
  // Both vectors get their full size before the threads start, and each thread writes only to its
  // own index, so no lock is needed.
  std::vector<int> statuses(bodies.size());
  std::vector<std::string> retry(bodies.size());
  std::vector<std::thread> senders;
  for (size_t i = 0; i < bodies.size(); ++i) {
    // The index is captured by value, since the loop goes on changing it while the threads run.
    senders.emplace_back([&, i] {
      httplib::Client client("127.0.0.1", server.port());
      const auto result = client.Post(kScores, {{"Authorization", "Bearer " + token}}, bodies[i],
                                      "application/json");
      // A request that got no answer is stored as 0, which the check after the join does not
      // accept.
      statuses[i] = result ? result->status : 0;
      retry[i] = result ? result->get_header_value("Retry-After") : "";
    });
  }
  // Asked while the submissions may still be running: a busy replay queue must not hold up the
  // other routes.
  EXPECT_EQ(api.get("/api/v1/health").status, 200);
  EXPECT_EQ(api.get(kTop).status, 200);
  for (std::thread& sender : senders) sender.join();
  int busy = 0;
  for (size_t i = 0; i < bodies.size(); ++i) {
    // Which submissions get a replay depends on timing, so each may end in one of three ways, and
    // the test only demands that at least one was turned away.
    EXPECT_TRUE(statuses[i] == 200 || statuses[i] == 422 || statuses[i] == 503) << statuses[i];
    if (statuses[i] != 503) continue;
    ++busy;
    EXPECT_EQ(retry[i], "1");
  }
  EXPECT_GT(busy, 0);
}

// What Redis keeps on disk and the writes it has served.
struct Durable {
  long long aof_bytes = 0;
  long long writes = 0;
  bool operator==(const Durable&) const = default;
};

// Asking does not disturb the count, since INFO is not among the commands summed here. A field
// that INFO leaves out counts as zero.
Durable durable_now(const RedisAddress& address) {
  RedisConnection redis(address);
  const Reply info = redis.command({"INFO", "all"});
  const std::string text(info->str, info->len);
  Durable d;
  const size_t aof = text.find("aof_current_size:");
  // The offset 17 is the length of "aof_current_size:", and stoll stops at the end of the line.
  if (aof != std::string::npos) d.aof_bytes = std::stoll(text.substr(aof + 17));
  for (const char* command :
       {"incr", "incrby", "set", "hset", "zadd", "expire", "pexpire", "del"}) {
    // The text on both sides of the name keeps similar commands apart: "cmdstat_incr:calls=" does
    // not match the line of incrby, nor does "cmdstat_set:calls=" match that of hset.
    const std::string key = std::string("cmdstat_") + command + ":calls=";
    const size_t at = text.find(key);
    if (at != std::string::npos) d.writes += std::stoll(text.substr(at + key.size()));
  }
  return d;
}

TEST(CheapRefusals, ARefusedRequestLeavesRedisUnchanged) {
  TestServer server([](Settings& s) {
    s.per_address = RateLimit{6, 60};
    s.per_player = RateLimit{1000, 60};
  });
  ApiClient api(server.port());
  const auto [id, token] = api.new_player("Ann");
  const GenuineGame game = api.genuine_game(token, 100);
  const std::string illegal = with_lines(game.log, {R"(["shoot",1])", R"(["smash",0,0])"});
  // One character of the signature changed, to one it surely is not: a fixed
  // ending would be the token itself once in a few hundred.
  std::string forged = token;
  char& changed = forged[forged.size() - 5];
  // Whatever letter stands there, the new one differs from it, so the forged token is never the
  // real one.
  changed = changed == 'A' ? 'B' : 'A';
  // Taken after the player and the game were made, because those requests do write to Redis.
  const Durable before = durable_now(server.redis().address());
  // The requests are sent while this list is being built, in the order written, so all of them lie
  // between the two snapshots.
  const std::vector<std::pair<std::string, ApiAnswer>> refused = {
      {"a name that is no string", api.post("/api/v1/players", R"({"displayName":5})")},
      {"not JSON", api.post("/api/v1/players", "{")},
      {"no token", api.post(kScores, json{{"score", 100}, {"log", game.log}}.dump())},
      {"a forged token", api.post(kScores, json{{"score", 100}, {"log", game.log}}.dump(), forged)},
      {"an illegal log", api.post(kScores, json{{"score", 100}, {"log", illegal}}.dump(), token)},
      {"a score the log does not reach",
       api.post(kScores, json{{"score", 1 << 30}, {"log", game.log}}.dump(), token)},
      {"a limit out of range", api.get(kTop + "?limit=0")},
      {"no such route", api.get("/api/v1/nothing")},
  };
  for (const auto& [what, answer] : refused) {
    EXPECT_GE(answer.status, 400) << what;
    EXPECT_LT(answer.status, 500) << what;
  }
  EXPECT_EQ(status_line(raw_http(server.port(),
                                 "GET / HTTP/1.1\r\nContent-Length: 1\r\n"
                                 "Content-Length: 2\r\n\r\n")),
            "HTTP/1.1 400 Bad Request");
  EXPECT_EQ(durable_now(server.redis().address()), before);
  // Within the address's rate, until it is spent: the refusals past it write nothing either.
  for (int i = 0; i < 6 && api.get(kTop).status == 200; ++i) {
  }
  // The requests that used up the rate may have written to Redis themselves, so a new snapshot is
  // needed before the refusals past it.
  const Durable spent = durable_now(server.redis().address());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(api.get(kTop).status, 429);
  EXPECT_EQ(api.submit(kBoard, token, 100, game.log).status, 429);
  EXPECT_EQ(durable_now(server.redis().address()), spent);
}

TEST(CheapRefusals, AnAddressThatIsRefusedTooOftenIsRefusedAtOnce) {
  TestServer server([](Settings& s) { s.refusals_per_address = RateLimit{5, 60}; });
  ApiClient api(server.port());
  // With a limit of 5, all six bad requests still get their own 400. The sixth goes past the
  // limit, and from then on even a valid request gets 429.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(api.post("/api/v1/players", "{").status, 400) << i;
  const ApiAnswer barred = api.post("/api/v1/players", R"({"displayName":"Ann"})");
  EXPECT_EQ(barred.status, 429);
  EXPECT_EQ(barred.body["ok"], false);
  // A new client comes from the same address and is refused too, so the bar does not depend on the
  // connection.
  EXPECT_EQ(ApiClient(server.port()).get(kTop).status, 429);
}

}  // namespace
}  // namespace server::testing
