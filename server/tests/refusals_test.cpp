// Every refusal: its status, a JSON error, and nothing stored.
#include <gtest/gtest.h>

#include "server/testing/genuine_logs.h"
#include "server/testing/loopback.h"
#include "server/tests/leaderboard_fixture.h"
#include "server/tokens.h"

namespace server::testing {
namespace {

using nlohmann::json;

// Sends requests that must be refused and checks each for its status, a JSON body with "ok" false
// and an error text, and for what Redis holds afterwards. The first tests run tables of cases
// against one server, each case wrong in one respect while the rest of the request is kept valid
// where it matters. The rate limit tests start servers with small limits, use them up, and check
// that the next request gets 429. They also check that other players, or other kinds of request,
// still get through.
void expect_refusal(const ApiAnswer& answer, int status, const std::string& what) {
  EXPECT_EQ(answer.status, status) << what;
  EXPECT_EQ(answer.body["ok"], false) << what;
  EXPECT_TRUE(answer.body["error"].is_string() && !answer.body["error"].get<std::string>().empty())
      << what;
}

TEST_F(LeaderboardTest, RefusesTokensItDidNotSign) {
  const auto [id, token] = api.new_player("Ann");
  const auto [other, other_token] = api.new_player("Bob");
  // A token is the player's id, a dot and the MAC, so everything after the first dot is the MAC.
  const std::string mac = token.substr(token.find('.') + 1);
  const std::string other_mac = other_token.substr(other_token.find('.') + 1);
  std::string flipped = token;
  // The last letter is swapped for one it was not, so the token really changes while its length
  // stays the same.
  flipped.back() = flipped.back() == 'A' ? 'B' : 'A';
  // These keys belong to no running server: a token signed with them has the right form but a MAC
  // this server cannot confirm.
  TokenKeys foreign_keys{{{1, {}}}, 1};
  crypto_auth_hmacsha256_keygen(foreign_keys.by_id[1].data());
  const TokenKeys& keys = server.secrets().token_keys;
  // An expiry far ahead keeps the cases signed with it from being refused for their age. The
  // expired case uses 1 instead.
  constexpr std::int64_t kLater = std::int64_t{1} << 40;

  struct Case {
    const char* what;
    std::string authorization;  // empty: no header at all
  };
  // Three cases are signed with the server's own keys and are refused for what they say: a player
  // who does not exist, an id of the wrong form, and an expiry long past.
  const std::vector<Case> cases = {
      {"no header", ""},
      {"no token", "Bearer "},
      {"another scheme", "Basic " + token},
      {"the token alone", token},
      {"a changed MAC", "Bearer " + flipped},
      {"another player's MAC", "Bearer " + id + "." + other_mac},
      {"the MAC alone", "Bearer " + mac},
      {"signed by another server", "Bearer " + sign_token(foreign_keys, id, kLater)},
      {"signed for nobody known", "Bearer " + sign_token(keys, new_player_id(), kLater)},
      {"an id that is no id", "Bearer " + sign_token(keys, "ann", kLater)},
      {"expired", "Bearer " + sign_token(keys, id, 1)},
      {"a MAC too short", "Bearer " + token.substr(0, token.size() - 4)},
      {"a MAC too long", "Bearer " + token + "AAAA"},
      {"no dot", "Bearer " + id + mac},
      {"far too long", "Bearer " + std::string(5000, 'a')},
  };
  // The body is a genuine submission for Ann, so only the authorization can be the reason for a
  // refusal.
  const std::string body = json{{"score", 100}, {"log", api.genuine_game(token, 100).log}}.dump();
  for (const Case& c : cases) {
    httplib::Client client("127.0.0.1", server.port());
    httplib::Headers headers;
    // An empty string stands for leaving the header out, which differs from sending "Bearer " with
    // nothing after it.
    if (!c.authorization.empty()) headers.emplace("Authorization", c.authorization);
    for (const std::string& path : {kScores, std::string(kSeeds)}) {
      const auto result =
          client.Post(path, headers, path == kScores ? body : "", "application/json");
      ASSERT_TRUE(result) << c.what;
      expect_refusal(ApiAnswer{result->status, json::parse(result->body, nullptr, false)}, 401,
                     std::string(c.what) + " " + path);
      // HTTP requires a 401 to name the scheme the client should use.
      EXPECT_EQ(result->get_header_value("WWW-Authenticate"), "Bearer") << c.what;
    }
  }
  EXPECT_EQ(scores_stored(), 0);
  // Seeds were issued for the genuine game only, and to no one else.
  EXPECT_EQ(redis_integer({"KEYS", "blockrise:issued:*"}), 1);
  // Together with the count of one above, this shows that the only issue count belongs to Ann,
  // whose game needed a seed.
  EXPECT_EQ(redis_integer({"EXISTS", Store::issued_key(id)}), 1);
  // The untouched token is still accepted after all the refusals, so none of them locked the
  // player out.
  EXPECT_EQ(api.submit(kBoard, token, 100).status, 200);
}

TEST_F(LeaderboardTest, RefusesMalformedRequestsAndStoresNothing) {
  const auto [id, token] = api.new_player("Ann");
  // One byte more than the cap, in spaces. JSON allows spaces after a value, so a valid body with
  // these added is wrong only in its length.
  const std::string cap(server.settings().body_cap + 1, ' ');
  const std::string score_cap(server.settings().score_body_cap + 1, ' ');
  // A genuine game's log, so that each score case is refused for its score.
  const std::string log = json(api.genuine_game(token, 5).log).dump();
  // The score is pasted in as raw text, because a JSON library would not write forms such as 5e3
  // or 1e400 as they stand here.
  const auto scored = [&](const std::string& score) {
    return R"({"score":)" + score + R"(,"log":)" + log + "}";
  };
  struct Case {
    const char* method;
    std::string path;
    std::string body;
    int status;
  };
  const std::string players = "/api/v1/players";
  const std::string other_board = "/api/v1/leaderboards/another-board";
  const std::vector<Case> cases = {
      {"POST", players, "", 400},
      {"POST", players, "not json", 400},
      {"POST", players, R"({"displayName":"Ann")", 400},
      {"POST", players, R"(["Ann"])", 400},
      {"POST", players, R"({})", 400},
      {"POST", players, R"({"displayName":5})", 400},
      {"POST", players, R"({"displayName":null})", 400},
      {"POST", players, R"({"displayName":"Ann","admin":true})", 400},
      {"POST", players, R"({"displayName":"\ud800"})", 400},
      {"POST", players, "{\"displayName\":\"\xC0\xAF\"}", 400},
      {"POST", players, R"({"displayName":""})", 422},
      {"POST", players, R"({"displayName":"abcdefghijklmnopqrstuvwxy"})", 422},
      {"POST", players, R"({"displayName":"Ann\u0007"})", 422},
      {"POST", players, R"({"displayName":"A\nB"})", 422},
      {"POST", players, R"({"displayName":"A\u0085B"})", 422},
      {"POST", players, R"({"displayName":"Ann"})" + cap, 413},
      {"POST", kScores, "score=5", 400},
      {"POST", kScores, R"({})", 400},
      {"POST", kScores, R"({"score":5})", 400},
      {"POST", kScores, R"({"log":)" + log + "}", 400},
      {"POST", kScores, scored("\"5\""), 400},
      {"POST", kScores, scored("5.5"), 400},
      {"POST", kScores, scored("5e3"), 400},
      {"POST", kScores, scored("true"), 400},
      {"POST", kScores, scored("[5]"), 400},
      {"POST", kScores, R"({"score":5,"log":[]})", 400},
      {"POST", kScores, R"({"score":5,"log":null})", 400},
      {"POST", kScores, R"({"score":5,"log":7})", 400},
      {"POST", kScores, R"({"score":5,"log":"","replay":true})", 400},
      {"POST", kScores, scored("1e400"), 400},
      {"POST", kScores, scored("-1"), 422},
      {"POST", kScores, scored("10000000000000"), 422},
      {"POST", kScores, scored("18446744073709551615"), 422},
      {"POST", kScores, R"({"score":5,"log":""})", 422},
      {"POST", kScores, R"({"score":5,"log":"not a log"})", 422},
      {"POST", kScores, scored("5") + score_cap, 413},
      {"POST", other_board + "/scores", scored("5"), 404},
      {"POST", kSeeds, "not json", 400},
      {"POST", kSeeds, "[]", 400},
      {"POST", kSeeds, R"({"count":100})", 400},
      {"POST", kSeeds, "{}" + cap, 413},
      {"GET", kSeeds, "", 404},
      {"GET", other_board + "/top", "", 404},
      {"GET", other_board + "/players/" + id, "", 404},
      {"GET", kTop + "?limit=abc", "", 400},
      {"GET", kTop + "?limit=", "", 400},
      {"GET", kTop + "?limit=2.5", "", 400},
      {"GET", kTop + "?limit=0", "", 422},
      {"GET", kTop + "?limit=101", "", 422},
      {"GET", kTop + "?limit=-3", "", 422},
      {"GET", kTop + "?limit=99999999999999999999", "", 422},
      {"GET", kPlayers + new_player_id(), "", 404},
      {"GET", kPlayers + "../" + id, "", 404},
      {"GET", kPlayers + "not-an-id", "", 404},
      {"GET", "/api/v1/nothing", "", 404},
      {"GET", "/api/v2/health", "", 404},
      {"DELETE", kScores, "", 404},
      {"PUT", players, R"({"displayName":"Ann"})", 404},
  };
  for (const Case& c : cases) {
    // The body is cut to 60 characters, since the cases over the cap would flood the failure
    // message.
    const std::string what = std::string(c.method) + " " + c.path + " " + c.body.substr(0, 60);
    httplib::Client client("127.0.0.1", server.port());
    // A valid token goes with every request, so no case is refused for lack of one.
    const httplib::Headers headers = {{"Authorization", "Bearer " + token}};
    httplib::Result result =
        std::string(c.method) == "GET"    ? client.Get(c.path, headers)
        : std::string(c.method) == "POST" ? client.Post(c.path, headers, c.body, "application/json")
        : std::string(c.method) == "PUT"  ? client.Put(c.path, headers, c.body, "application/json")
                                          : client.Delete(c.path, headers);
    ASSERT_TRUE(result) << what;
    expect_refusal(ApiAnswer{result->status, json::parse(result->body, nullptr, false)}, c.status,
                   what);
  }
  // The one player is Ann, made at the start of the test.
  EXPECT_EQ(players_stored(), 1);
  EXPECT_EQ(scores_stored(), 0);
  EXPECT_EQ(redis_integer({"KEYS", "blockrise:game:*"}), 0);
}

TEST_F(LeaderboardTest, RefusesMalformedHttpWithJson) {
  const std::string answer = raw_http(server.port(),
                                      "POST /api/v1/players HTTP/1.1\r\nHost: x\r\n"
                                      "Content-Length: 999999999\r\nConnection: close\r\n\r\n{}");
  // Only two bytes of the announced 999999999 are sent, so the refusal must come from the
  // announced length, without waiting for the rest. Finding the text at position 0 means the
  // answer starts with it.
  EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer;
  EXPECT_NE(answer.find(R"("ok":false)"), std::string::npos) << answer;
  EXPECT_EQ(players_stored(), 0);
}

TEST(RateLimits, AFloodFromOneAddressIsAnswered429) {
  TestServer server([](Settings& s) { s.per_address = RateLimit{5, 60}; });
  ApiClient api(server.port());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(api.get(kTop).status, 200) << i;
  // The sixth request goes to another route and is valid in itself: the limit of 5 counts an
  // address's requests together, not route by route.
  const ApiAnswer refused = api.post("/api/v1/players", R"({"displayName":"Ann"})");
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.body["ok"], false);
  EXPECT_EQ(api.get(kTop).status, 429);
  // The health check stays open to monitoring.
  EXPECT_EQ(api.get("/api/v1/health").status, 200);
  RedisConnection redis(server.redis().address());
  EXPECT_EQ(redis.command({"HLEN", Store::kPlayersKey})->integer, 0);
}

TEST(RateLimits, AFloodOfSubmissionsFromOnePlayerIsAnswered429AndStoresNothing) {
  TestServer server([](Settings& s) {
    s.per_player = RateLimit{3, 60};
    // The limit per address is set high so that only the player's own limit can cause the 429.
    s.per_address = RateLimit{1000, 60};
  });
  ApiClient api(server.port());
  const auto [id, token] = api.new_player("Ann");
  const auto [other, other_token] = api.new_player("Bob");
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(api.submit(kBoard, token, i * 100).status, 200);
  httplib::Client client("127.0.0.1", server.port());
  const auto flood = client.Post(
      kScores, {{"Authorization", "Bearer " + token}},
      json{{"score", 999}, {"log", api.genuine_game(token, 999).log}}.dump(), "application/json");
  ASSERT_TRUE(flood);
  EXPECT_EQ(flood->status, 429);
  // The client is told to wait for a whole window, here 60 seconds.
  EXPECT_EQ(flood->get_header_value("Retry-After"), "60");
  // The best of the three accepted scores still stands, so the refused 999 did not reach the
  // board.
  EXPECT_EQ(api.get(kPlayers + id).body["score"], 300);
  // Another player is not held back.
  EXPECT_EQ(api.submit(kBoard, other_token, 50).status, 200);
}

TEST(RateLimits, AFloodOfSeedRequestsIsAnswered429ApartFromTheSubmissions) {
  TestServer server([](Settings& s) {
    s.per_player = RateLimit{2, 60};
    s.per_address = RateLimit{1000, 60};
  });
  ApiClient api(server.port());
  const auto [id, token] = api.new_player("Ann");
  const auto [other, other_token] = api.new_player("Bob");
  const GenuineGame game = api.genuine_game(token, 10);
  // This is the second seeds request, since making the game already took one. It uses up the limit
  // of 2, and the next is refused.
  EXPECT_EQ(api.seeds(token).status, 200);
  httplib::Client client("127.0.0.1", server.port());
  const auto flood = client.Post(kSeeds, {{"Authorization", "Bearer " + token}}, "", "");
  ASSERT_TRUE(flood);
  EXPECT_EQ(flood->status, 429);
  EXPECT_EQ(flood->get_header_value("Retry-After"), "60");
  EXPECT_EQ(json::parse(flood->body)["ok"], false);
  RedisConnection redis(server.redis().address());
  // Two answered requests issued three seeds each. The refused one did not raise the count.
  EXPECT_EQ(std::string(redis.command({"GET", Store::issued_key(id)})->str), "6");
  // The submissions have a count of their own, and another player a limit of their own.
  EXPECT_EQ(api.submit(kBoard, token, 10, game.log).status, 200);
  EXPECT_EQ(api.seeds(other_token).status, 200);
}

TEST(RateLimits, APlayerGetsOnlySoManySeedsADay) {
  TestServer server([](Settings& s) { s.seeds_per_day = RateLimit{2, 86400}; });
  ApiClient api(server.port());
  const auto [id, token] = api.new_player("Ann");
  EXPECT_EQ(api.seeds(token).status, 200);
  EXPECT_EQ(api.seeds(token).status, 200);
  EXPECT_EQ(api.seeds(token).status, 429) << "the choice among seeds is bounded";
  RedisConnection redis(server.redis().address());
  // The count for the day has a key of its own, and its remaining time must be close to 86400
  // seconds. The bound leaves 400 seconds for the test to run.
  const long long ttl = redis.command({"TTL", "blockrise:rate:seeds-day:" + id})->integer;
  EXPECT_GT(ttl, 86000);
  const auto [other, other_token] = api.new_player("Bob");
  EXPECT_EQ(api.seeds(other_token).status, 200);
}

TEST(RateLimits, EveryCounterEndsWithItsWindow) {
  TestServer server([](Settings& s) {
    s.per_address = RateLimit{3, 30};
    s.per_player = RateLimit{2, 30};
  });
  ApiClient api(server.port());
  const auto [id, token] = api.new_player("Ann");
  api.submit(kBoard, token, 1);  // a seeds request, then the score
  // Making the player, asking for seeds and sending the score already used the address's three
  // requests, so this fourth one is refused.
  EXPECT_EQ(api.get(kTop).status, 429);
  RedisConnection redis(server.redis().address());
  for (const std::string& key : {std::string("blockrise:rate:address:127.0.0.1"),
                                 "blockrise:rate:player:" + id, "blockrise:rate:seeds:" + id}) {
    const long long ttl = redis.command({"TTL", key})->integer;
    // A counter without an expiry would give -1 and a missing key -2, so a positive value shows
    // that the counter exists and will end.
    EXPECT_GT(ttl, 0) << key;
    EXPECT_LE(ttl, 30) << key;
  }
}

}  // namespace
}  // namespace server::testing
