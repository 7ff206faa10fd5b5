// Players over the API: their names stored composed, made within an
// address's budget, their tokens refused once revoked.
#include <gtest/gtest.h>

#include "server/secrets.h"
#include "server/tests/leaderboard_fixture.h"
#include "server/tests/server_program.h"
#include "server/tokens.h"

namespace server::testing {
namespace {

using nlohmann::json;

// Makes players over the API and follows their names and tokens through storing, revoking and rate
// limiting. Revocation is tested twice: by writing through a Store on the server's Redis, and by
// running the server program with its command line options. In both cases the test server keeps
// running and has to refuse the tokens on its next requests.
ApiAnswer make_player(ApiClient& api, const std::string& name) {
  return api.post("/api/v1/players", json{{"displayName", name}}.dump());
}

TEST_F(LeaderboardTest, StoresANameComposedAndRefusesOneThatHides) {
  // The name is sent as a plain e followed by the combining accent U+0301 (CC 81), and comes back
  // as the single character U+00E9 (C3 A9).
  const ApiAnswer made = make_player(api, "Rene\xCC\x81");
  ASSERT_EQ(made.status, 201);
  EXPECT_EQ(made.body["displayName"], "Ren\xC3\xA9");
  const std::string token = made.body["token"];
  ASSERT_EQ(api.submit(kBoard, token, 10).status, 200);
  EXPECT_EQ(api.get(kPlayers + made.body["id"].get<std::string>()).body["displayName"],
            "Ren\xC3\xA9");

  // U+202E reverses the direction of the text after it, so a name could be displayed differently
  // from how it is stored.
  const ApiAnswer hidden = make_player(api, "\u202Eevil");
  EXPECT_EQ(hidden.status, 422);
  EXPECT_NE(hidden.body["error"].get<std::string>().find("bidirectional"), std::string::npos);
  EXPECT_EQ(players_stored(), 1);
}

TEST_F(LeaderboardTest, RefusesTheTokensOfARevokedPlayerOrARevokedToken) {
  const auto [ann, ann_token] = api.new_player("Ann");
  const auto [bob, bob_token] = api.new_player("Bob");
  // This is a separate player with a token of its own, which must go on working after Bob's is
  // revoked.
  const ApiAnswer again = make_player(api, "Bob again");
  ASSERT_EQ(again.status, 201);
  const std::string bob_second = again.body["token"];
  // Ann's token is shown to work first, so the later 401 can only come from the revocation.
  ASSERT_EQ(api.seeds(ann_token).status, 200);

  RedisPool redis(server.redis().address());
  Store store(redis);
  store.revoke_player(ann);
  const Token bob_first = std::get<Token>(read_token(server.secrets().token_keys, bob_token, {}));
  store.revoke_token(bob_first.id, bob_first.expires_at);

  for (const std::string& token : {ann_token, bob_token}) {
    const ApiAnswer seeds = api.seeds(token);
    EXPECT_EQ(seeds.status, 401);
    EXPECT_NE(seeds.body["error"].get<std::string>().find("revoked"), std::string::npos);
    // The log is not a valid one, yet the answer is 401: the token is judged before the log.
    EXPECT_EQ(api.submit(kBoard, token, 10, "[]").status, 401);
  }
  EXPECT_EQ(api.seeds(bob_second).status, 200);
  EXPECT_EQ(scores_stored(), 0);
  // The token's entry goes when the token would have expired anyway.
  const long long ttl = redis_integer({"TTL", Store::revoked_token_key(bob_first.id)});
  // Redis answers a TTL with -1 for a key that never expires and -2 for a missing one, and the
  // lower bound rules out both.
  EXPECT_GT(ttl, 300 * 86400);
  EXPECT_LE(ttl, 365 * 86400);
}

TEST_F(LeaderboardTest, TheProgramRevokesAPlayerOrAToken) {
  const auto [ann, ann_token] = api.new_player("Ann");
  const auto [bob, bob_token] = api.new_player("Bob");
  const auto [cy, cy_token] = api.new_player("Cy");
  const std::filesystem::path file = server.folder() / "secrets.json";
  // The program gets the same secrets as the running server, so it can check the tokens that
  // server signed.
  ASSERT_TRUE(std::holds_alternative<Secrets>(create_secrets_file(file, server.secrets())));
  const std::string common =
      "--secrets " + file.string() + " --redis-port " + std::to_string(server.redis().port());

  const auto [player_status, player_output] =
      run_server_program(common + " --revoke-player " + ann);
  EXPECT_EQ(player_status, 0) << player_output;
  const auto [token_status, token_output] =
      run_server_program(common + " --revoke-token " + bob_token);
  EXPECT_EQ(token_status, 0) << token_output;
  EXPECT_EQ(token_output.find(bob_token), std::string::npos) << "the MAC stays unshown";
  // One character too many makes the token invalid. The program must fail with status 1, and Cy's
  // real token must stay valid.
  const auto [forged_status, forged_output] =
      run_server_program(common + " --revoke-token " + cy_token + "A");
  EXPECT_EQ(forged_status, 1) << forged_output;

  EXPECT_EQ(api.seeds(ann_token).status, 401);
  EXPECT_EQ(api.seeds(bob_token).status, 401);
  EXPECT_EQ(api.seeds(cy_token).status, 200);
}

TEST(Players, AnAddressMakesOnlyItsBudgetOfThemAndIsToldWhenToComeBack) {
  TestServer server([](Settings& s) {
    s.players_per_address = 2;
    s.player_refill_seconds = 600;
  });
  ApiClient api(server.port());
  EXPECT_EQ(make_player(api, "Ann").status, 201);
  EXPECT_EQ(make_player(api, "Bob").status, 201);
  // The plain HTTP client is used here because the test needs to read the Retry-After header.
  httplib::Client client("127.0.0.1", server.port());
  const auto refused =
      client.Post("/api/v1/players", R"({"displayName":"Cy"})", "application/json");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 429);
  const int retry_after = std::stoi(refused->get_header_value("Retry-After"));
  // One place comes back after 600 seconds, counted from a moment shortly before, so the wait may
  // be up to ten seconds shorter.
  EXPECT_GT(retry_after, 590);
  EXPECT_LE(retry_after, 600);
  EXPECT_EQ(json::parse(refused->body)["ok"], false);
  // A malformed request costs the budget nothing and is refused for what it is.
  EXPECT_EQ(make_player(api, "").status, 422);
  RedisConnection redis(server.redis().address());
  EXPECT_EQ(redis.command({"HLEN", Store::kPlayersKey})->integer, 2);
}

}  // namespace
}  // namespace server::testing
