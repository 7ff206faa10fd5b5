// The API played as a client plays it: players, bests, top lists and ranks.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "rules/game_log.h"
#include "server/testing/genuine_logs.h"
#include "server/tests/leaderboard_fixture.h"

namespace server::testing {
namespace {

using nlohmann::json;

// A rank is one more than the number of players with a strictly greater best: 40000 is first, 500
// second, and both players with 300 are third.
TEST_F(LeaderboardTest, RanksEachPlayersBestAndListsTheTop) {
  const auto [ann, ann_token] = api.new_player("Ann");
  const auto [bob, bob_token] = api.new_player("Bob");
  const auto [cy, cy_token] = api.new_player("Cy");
  const auto [dee, dee_token] = api.new_player("Dée 🎲");
  const long long highest = kHighGenuineScore;

  // Each rank holds for the moment of its submission. Ann is first while alone, Bob passes her, Cy
  // ties with Ann behind Bob for 2, and the last player goes ahead of them all.
  EXPECT_EQ(api.submit(kBoard, ann_token, 300).body,
            (json{{"accepted", true}, {"score", 300}, {"rank", 1}}));
  EXPECT_EQ(api.submit(kBoard, bob_token, 500).body,
            (json{{"accepted", true}, {"score", 500}, {"rank", 1}}));
  EXPECT_EQ(api.submit(kBoard, cy_token, 300).body["rank"], 2);
  EXPECT_EQ(api.submit(kBoard, dee_token, highest).body["rank"], 1);

  // A limit of 3 on four players cuts through the tie, so only one of the two with 300 is listed.
  const ApiAnswer top = api.get(kTop + "?limit=3");
  ASSERT_EQ(top.status, 200);
  const json& entries = top.body["entries"];
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0],
            (json{{"rank", 1}, {"id", dee}, {"displayName", "Dée 🎲"}, {"score", highest}}));
  EXPECT_EQ(entries[1], (json{{"rank", 2}, {"id", bob}, {"displayName", "Bob"}, {"score", 500}}));
  // Equal bests share a rank; the greater id comes first.
  EXPECT_EQ(entries[2]["rank"], 3);
  // The ids come from the server, so the test works out which of the two is greater.
  EXPECT_EQ(entries[2]["id"], std::max(ann, cy));
  EXPECT_EQ(api.get(kTop).body["entries"].size(), 4u);
  // The second of the tied players has rank 3 too, not 4.
  EXPECT_EQ(api.get(kTop).body["entries"][3]["rank"], 3);

  // A player's own standing does not depend on the top list's limit: one of these two was cut from
  // it above.
  EXPECT_EQ(api.get(kPlayers + ann).body,
            (json{{"rank", 3}, {"score", 300}, {"displayName", "Ann"}}));
  EXPECT_EQ(api.get(kPlayers + cy).body["rank"], 3);
  EXPECT_EQ(api.get(kPlayers + bob).body["rank"], 2);
}

// A lower score is accepted like any other, but the answer carries the standing best: after 500,
// submitting 200 or 0 still gives 500, and 501 replaces it.
TEST_F(LeaderboardTest, KeepsTheGreatestScoreOfAPlayer) {
  const auto [id, token] = api.new_player("Ann");
  const auto [rival, rival_token] = api.new_player("Bob");
  // The rival's 400 lies between 200 and 500, so had the lower score replaced the best, the rank
  // below would be 2 instead of 1.
  api.submit(kBoard, rival_token, 400);

  EXPECT_EQ(api.submit(kBoard, token, 500).body["score"], 500);
  const ApiAnswer lower = api.submit(kBoard, token, 200);
  EXPECT_EQ(lower.status, 200);
  EXPECT_EQ(lower.body, (json{{"accepted", true}, {"score", 500}, {"rank", 1}}));
  EXPECT_EQ(api.submit(kBoard, token, 0).body["score"], 500);
  EXPECT_EQ(api.submit(kBoard, token, 501).body["score"], 501);
  EXPECT_EQ(api.get(kPlayers + id).body["score"], 501);
  // Five submissions by two players leave one score each.
  EXPECT_EQ(scores_stored(), 2);
}

// An empty board is a normal answer with an empty list, while a player who exists but has no score
// gets 404.
TEST_F(LeaderboardTest, APlayerWithoutAScoreOrAnEmptyBoardHasNoStanding) {
  EXPECT_EQ(api.get(kTop).body, (json{{"entries", json::array()}}));
  const auto [id, token] = api.new_player("Ann");
  const ApiAnswer none = api.get(kPlayers + id);
  EXPECT_EQ(none.status, 404);
  EXPECT_EQ(none.body["ok"], false);
}

TEST_F(LeaderboardTest, HealthTellsWhetherTheStoreAnswers) {
  const auto [id, token] = api.new_player("Ann");
  EXPECT_EQ(api.get("/api/v1/health").status, 200);
  EXPECT_EQ(api.get("/api/v1/health").body, (json{{"ok", true}}));

  // Played while Redis still runs, because the game needs a seed and the seeds request answers 503
  // once the store is gone.
  const GenuineGame game = api.genuine_game(token, 10);
  server.redis().kill();
  const ApiAnswer health = api.get("/api/v1/health");
  EXPECT_EQ(health.status, 503);
  EXPECT_EQ(health.body["ok"], false);
  EXPECT_TRUE(health.body["error"].is_string());
  // Hands over the finished log, so that the 503 comes from the submission itself.
  EXPECT_EQ(api.submit(kBoard, token, 10, game.log).status, 503);
  EXPECT_EQ(api.seeds(token).status, 503);
  EXPECT_EQ(api.get(kTop).status, 503);
}

TEST_F(LeaderboardTest, LogsARequestPerLineAndNothingOfATokenOrASecret) {
  const auto [id, token] = api.new_player("Ann");
  const GenuineGame game = api.genuine_game(token, 20);
  // Read from the log now, to be searched for in the server's lines at the end.
  const std::string ticket = rules::parse_log(game.log).log->ticket;
  api.submit(kBoard, token, 10, game.log);
  // One character too many spoils the token, which gives the 401 expected below.
  api.submit(kBoard, token + "x", 10, game.log);
  // Puts the token in the query and part of it behind a forged start in the token argument, so a
  // logger that copied either would be caught by the search for the mac.
  api.post(kScores + "?token=" + token, R"({"score":1})", "forged." + token.substr(33));
  server.redis().kill();
  api.submit(kBoard, token, 20, game.log);

  std::vector<std::string> lines;
  // Reads lines by reference, so each call searches the latest copy fetched in the loop below.
  const auto logged = [&](const std::string& text) {
    for (const std::string& line : lines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  };
  const std::vector<std::string> expected = {"POST /api/v1/players 201", "POST /api/v1/seeds 200",
                                             "POST " + kScores + " 200", "POST " + kScores + " 401",
                                             "POST " + kScores + " 503"};
  // A request's line is written once its answer has gone, so it may trail the answer a little.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Ends as soon as all expected lines are there; after five seconds it gives up and the checks
  // below name the missing ones. The searches for secrets come later, so they cover these requests
  // and not a log still empty.
  do {
    lines = server.log_lines();
    if (std::all_of(expected.begin(), expected.end(), logged)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < until);
  for (const std::string& line : expected) EXPECT_TRUE(logged(line)) << line;
  // The part after the first dot is searched for alone, so it is found even where the rest of the
  // token is missing.
  const std::string mac = token.substr(token.find('.') + 1);
  const std::string key_hex = [&] {
    // Each byte takes two hex digits and sodium_bin2hex adds a closing NUL: 32 bytes would need 65
    // characters. The NUL is dropped afterwards, as with it the text would match no line and the
    // check would prove nothing.
    std::string hex(server.secrets().signing_key.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), server.secrets().signing_key.data(),
                   server.secrets().signing_key.size());
    hex.pop_back();
    return hex;
  }();
  EXPECT_FALSE(logged(mac));
  // An empty text is found in any line, so the search below would fail with a misleading cause.
  ASSERT_FALSE(ticket.empty());
  EXPECT_FALSE(logged(ticket));
  EXPECT_FALSE(logged(key_hex));
  EXPECT_FALSE(logged(server.secrets().redis_password));
}

}  // namespace
}  // namespace server::testing
