// What an honest game cannot reach is never ranked: each forgery is refused
// with its reason and leaves Redis as it was.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "server/testing/stored_data.h"
#include "server/tests/doctored_logs.h"
#include "server/tests/leaderboard_fixture.h"
#include "server/tickets.h"

namespace server::testing {
namespace {

using nlohmann::json;

// Takes genuine logs played on issued seeds, doctors them into games an honest client could not
// send, and submits them to a real test server. Redis is read whole before and after a forged
// submission, so a refusal that wrote anything shows up as a difference. Logs are also replayed
// locally, which tells a test what score and balance the server should find. Further tests follow
// diamonds carried from one game to the next and send one game from several threads at once. An
// answer without an error gives an empty text, in which no expected reason is found.
std::string error_of(const ApiAnswer& answer) {
  return answer.body.value("error", "");
}

// A day's allowance a start of 200 and another of 100 use up.
constexpr std::int64_t kAllowance = 300;

class Forgeries : public ::testing::Test {
 protected:
  // The log of a genuine game on the player's next issued seed.
  std::string genuine(const std::string& token, long long score = 0) {
    // Each call uses up another issued seed, so two calls in a row give an older and a newer game,
    // an order the server enforces.
    return api.genuine_game(token, score).log;
  }
  // Submits a game the server must take, at the score it reached.
  void accept(const std::string& token, const std::string& log) {
    // The score claimed is what a local replay reaches. That replay puts no bound on balances or
    // gifts, so doctored logs that the server should still accept can be measured too.
    const ApiAnswer answer = api.submit(kBoard, token, replayed(log).reached, log);
    EXPECT_EQ(answer.status, 200) << error_of(answer);
  }

  // The rate limits are raised to 1048576 so that the many submissions of one test are judged by
  // their logs and not refused for their number.
  TestServer server{[](Settings& s) {
    s.earned_per_day = kAllowance;
    s.per_address = RateLimit{1 << 20, 60};
    s.per_player = RateLimit{1 << 20, 60};
  }};
  ApiClient api{server.port()};
};

TEST_F(Forgeries, AreRefusedWithTheirReasonAndStoreNothing) {
  SigningKey foreign_key{};
  // A random key that differs from the server's, for a ticket well formed in all but its
  // signature.
  crypto_auth_hmacsha256_keygen(foreign_key.data());
  // Builds the event's text: gift(150) gives ["gift",150].
  const auto gift = [](int digits) { return "[\"gift\"," + std::to_string(digits) + "]"; };
  // A forgery is made by a function and not kept as a text, because its log depends on the
  // player's own seed and ticket, and some need earlier games accepted first.
  struct Forgery {
    const char* what;
    // Plays the games before it for the player (id, token), and answers the forged log.
    std::function<std::string(const std::string&, const std::string&)> forge;
    std::string error;  // a part of the refusal's error
  };
  const std::vector<Forgery> forgeries = {
      {"a draw, which is no choice",
       [&](auto&, auto& token) { return with_line(genuine(token), 2, R"(["draw"])"); },
       "line 3: not an event"},
      {"a block the log names",
       [&](auto&, auto& token) { return with_line(genuine(token), 1, R"(["next",3])"); },
       "line 2: not an event"},
      {"blocks the header names",
       [&](auto&, auto& token) {
         // The header names upcoming blocks, which the seed alone decides.
         return with_header(genuine(token), [](json& h) { h["next"] = {2, 3}; });
       },
       "unknown header member"},
      {"a start beyond the allowance in a day's third game",
       [&](auto&, auto& token) {
         // The claims add up over the day: 200 for the first game, then 100 beyond what it left,
         // which makes the full 300. The third start asks for 1 more than the second game left, so
         // 301 in all.
         const std::string first = with_balance(genuine(token), 200);
         accept(token, first);
         const std::string second = with_balance(genuine(token), replayed(first).balance + 100);
         accept(token, second);
         return with_balance(genuine(token), replayed(second).balance + 1);
       },
       "a day"},
      {"a start over the cap with nothing carried",
       [&](auto&, auto& token) { return with_balance(genuine(token), 100'001); }, "began with"},
      {"a second gift on one day, in another game",
       [&](auto&, auto& token) {
         // The first game takes the day's gift and is accepted; only the gift in the next game is
         // one too many.
         accept(token, with_lines(genuine(token), {gift(150)}));
         return with_lines(genuine(token), {gift(150)});
       },
       "second daily gift"},
      {"a second gift on one day, in the same game",
       [&](auto&, auto& token) {
         // Sending a game again with more events is allowed in itself, so the refusal here comes
         // from the second gift and not from the resend.
         const std::string game = with_lines(genuine(token), {gift(150)});
         accept(token, game);
         return with_lines(game, {gift(150)});
       },
       "second daily gift"},
      {"two gifts at once",
       [&](auto&, auto& token) {
         // Both gifts are in one log with nothing sent before, so the log is refused on its own,
         // with another reason than a gift already taken that day.
         return with_lines(genuine(token), {gift(100), gift(100)});
       },
       "more than one daily gift"},
      {"a video where none is offered",
       [&](auto&, auto& token) {
         return with_lines(genuine(token), {R"(["video","playad","rewarded"])"});
       },
       "waits for none"},
      {"no ticket",
       [&](auto&, auto& token) {
         return with_header(genuine(token), [](json& h) { h.erase("ticket"); });
       },
       "did not issue"},
      {"a forged ticket",
       [&](auto&, auto& token) {
         return with_header(genuine(token), [](json& h) {
           std::string ticket = h["ticket"];
           // Swaps one character for a different one whatever it was, so the ticket keeps its
           // length and is sure to change.
           ticket[10] = ticket[10] == 'A' ? 'B' : 'A';
           h["ticket"] = ticket;
         });
       },
       "did not issue"},
      {"a ticket another server signed",
       [&](auto& id, auto& token) {
         // The player and the seed in the new ticket are the true ones; the key that signed it is
         // what is wrong.
         const std::string log = genuine(token);
         const std::uint64_t seed = rules::parse_log(log).log->seed;
         return with_header(log, [&](json& h) {
           h["ticket"] = sign_ticket(foreign_key, {id, seed, 1});
         });
       },
       "did not issue"},
      {"a ticket for another seed",
       [&](auto&, auto& token) {
         const std::string log = genuine(token);
         const std::uint64_t seed = rules::parse_log(log).log->seed;
         // Flipping the lowest bit gives a neighbouring seed, while the ticket stays the genuine
         // one for the old seed.
         return with_header(log, [&](json& h) { h["seed"] = seed_hex(seed ^ 1); });
       },
       "another seed"},
      {"another player's ticket",
       [&](auto&, auto&) { return genuine(api.new_player("Other").second); },
       "another player's seed"},
      {"a seed used twice, for another game",
       [&](auto&, auto& token) {
         // Both logs have the same number of events and differ only in the last, 150 against 151,
         // so the server has to compare contents and not just lengths.
         const std::string log = genuine(token);
         accept(token, with_lines(log, {gift(150)}));
         return with_lines(log, {gift(151)});
       },
       "played before as another game"},
      {"a seed used twice, from another start",
       [&](auto&, auto& token) {
         const std::string log = genuine(token);
         accept(token, log);
         // The events are unchanged; a different starting balance alone makes it another game.
         return with_balance(log, 1);
       },
       "played before as another game"},
      {"a seed's game sent shorter than before",
       [&](auto&, auto& token) {
         const std::string log = genuine(token);
         accept(token, log);
         // What is left is a true beginning of the accepted game, so it is refused for being
         // shorter and not for being different.
         return without_last(log, 3);
       },
       "stops before"},
      {"an older game after a newer one",
       [&](auto&, auto& token) {
         // The older game is created first but held back until the newer one has been accepted.
         const std::string older = genuine(token);
         accept(token, genuine(token));
         return older;
       },
       "older"},
      {"a version-1 log",
       [&](auto&, auto& token) {
         return with_header(genuine(token), [](json& h) { h["blockrise_log"] = 1; });
       },
       "version-1"},
      {"a version in quotes",
       [&](auto&, auto& token) {
         return with_header(genuine(token), [](json& h) { h["blockrise_log"] = "1"; });
       },
       "not a whole number"},
      {"a version of null",
       [&](auto&, auto& token) {
         return with_header(genuine(token), [](json& h) { h["blockrise_log"] = nullptr; });
       },
       "not a whole number"},
      {"a version to come",
       [&](auto&, auto& token) {
         return with_header(genuine(token), [](json& h) { h["blockrise_log"] = 3; });
       },
       "not known"},
      {"a balance in quotes",
       [&](auto&, auto& token) {
         return with_header(genuine(token), [](json& h) { h["balance"] = "0"; });
       },
       "starting balance"},
  };
  int player = 0;
  for (const Forgery& f : forgeries) {
    // A new player for each case keeps one case's allowance, gifts and used seeds from deciding
    // the next.
    const auto [id, token] = api.new_player("Forger " + std::to_string(++player));
    const std::string log = f.forge(id, token);
    // The snapshot must follow the forging, since some forgeries have genuine games accepted
    // first, and those do change Redis.
    const auto before = stored_data(server.redis().address());
    // A claim of 0 is within reach of any game, so the score cannot be the reason for the refusal.
    const ApiAnswer answer = api.submit(kBoard, token, 0, log);
    EXPECT_EQ(answer.status, 422) << f.what;
    EXPECT_EQ(answer.body["ok"], false) << f.what;
    EXPECT_NE(error_of(answer).find(f.error), std::string::npos)
        << f.what << ": " << error_of(answer);
    EXPECT_EQ(stored_data(server.redis().address()), before) << f.what;
  }
}

TEST_F(Forgeries, GenuineGamesAreRankedAtTheirScoreAndNotOnePointMore) {
  for (const long long score : {1LL, 300LL, 3'000LL, kHighGenuineScore}) {
    const auto [id, token] = api.new_player("Player " + std::to_string(score));
    const GenuineGame game = api.genuine_game(token, score);
    // The score the client reports must agree with a replay before it can serve as the exact
    // border between taken and refused.
    ASSERT_EQ(replayed(game.log).reached, game.reached);
    const auto before = stored_data(server.redis().address());
    const ApiAnswer beyond = api.submit(kBoard, token, game.reached + 1, game.log);
    EXPECT_EQ(beyond.status, 422) << score;
    EXPECT_NE(error_of(beyond).find("reaches"), std::string::npos) << error_of(beyond);
    EXPECT_EQ(stored_data(server.redis().address()), before) << score;
    // The same log is taken right after its refusal, so a refused claim does not use up the seed.
    const ApiAnswer taken = api.submit(kBoard, token, game.reached, game.log);
    EXPECT_EQ(taken.status, 200) << score << ": " << error_of(taken);
    EXPECT_EQ(taken.body["score"], game.reached);
  }
}

TEST(CarriedDiamonds, AGameMayBeginWithWhatThePlayersLastGameLeftAndThatIsAllItCarries) {
  // An allowance below what the bot's games leave, so a free start shows.
  constexpr std::int64_t kSmallAllowance = 10;
  // This test needs its own server because the fixture's allowance of 300 is too large to show the
  // difference between carried and claimed diamonds.
  TestServer server([](Settings& s) { s.earned_per_day = kSmallAllowance; });
  ApiClient api(server.port());
  // Named, not bound: lambdas take them by reference.
  const std::pair<std::string, std::string> ann = api.new_player("Ann");
  const std::string& id = ann.first;
  const std::string& token = ann.second;
  const auto genuine = [&](long long score) { return api.genuine_game(token, score).log; };
  const auto accept = [&](const std::string& log) {
    const ApiAnswer answer = api.submit(kBoard, token, replayed(log).reached, log);
    EXPECT_EQ(answer.status, 200) << error_of(answer);
  };
  // A missing field gives an empty text, which cannot be mistaken for a stored "0".
  const auto game_field = [&](const char* field) {
    RedisConnection redis(server.redis().address());
    const Reply reply = redis.command({"HGET", Store::game_key(id), field});
    return reply->type == REDIS_REPLY_STRING ? std::string(reply->str, reply->len) : "";
  };
  const std::string first = genuine(kHighGenuineScore);
  const std::int64_t left = replayed(first).balance;
  ASSERT_GT(left, kSmallAllowance) << "the popups pay more than a day's allowance";
  // Sent in part, then whole: the carry is what the latest part left.
  const std::string part = without_last(first, 20);
  accept(part);
  EXPECT_EQ(game_field("carry"), std::to_string(replayed(part).balance));
  // The whole game replaces the carry its part had left; the two are not added together.
  accept(first);
  EXPECT_EQ(game_field("carry"), std::to_string(left));

  // The next game begins with it for free, as the game carries diamonds over.
  const std::string second = with_balance(genuine(3000), left);
  accept(second);
  EXPECT_EQ(game_field("start_carry"), std::to_string(left));
  EXPECT_EQ(game_field("carry"), std::to_string(replayed(second).balance));
  // Days since the epoch in UTC, taken from the real clock, since this server is given no other.
  const long long day = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())
                            .time_since_epoch()
                            .count();
  RedisConnection redis(server.redis().address());
  EXPECT_EQ(redis.command({"EXISTS", Store::earned_key(id, day)})->integer, 0) << "nothing claimed";

  // A start beyond it is claimed against the day's allowance, each game once.
  const std::int64_t carried = replayed(second).balance;
  const std::string third = with_balance(genuine(300), carried + kSmallAllowance);
  accept(third);
  // The third game starts 10 above the carry and so claims the whole allowance. Sending it again
  // must not claim another 10, or it would be refused.
  accept(third);
  EXPECT_EQ(game_field("start_carry"), std::to_string(carried));
  // One diamond more than the third game left. With the day's 10 already claimed, this would make
  // 11.
  const std::string fourth = with_balance(genuine(300), replayed(third).balance + 1);
  const ApiAnswer over = api.submit(kBoard, token, 0, fourth);
  EXPECT_EQ(over.status, 422);
  EXPECT_NE(error_of(over).find("a day"), std::string::npos) << error_of(over);
  // Less than the carry is no claim.
  accept(with_balance(genuine(300), 0));
}

TEST_F(Forgeries, OneGameSentFromManyClientsAtOnceNeverFailsTheServer) {
  // Named, not bound: the clients' lambdas take them by reference.
  const std::pair<std::string, std::string> ann = api.new_player("Ann");
  const std::string& id = ann.first;
  const std::string& token = ann.second;
  // One log is shared by the clients, which only read it and cut their own copies from it.
  const std::string log = genuine(token, kHighGenuineScore);
  const size_t events = rules::parse_log(log).log->events.size();
  constexpr int kClients = 4;
  constexpr int kParts = 10;
  // One list for each thread, so they record their answers without a lock.
  std::vector<std::vector<int>> statuses(kClients);
  std::vector<std::thread> clients;
  clients.reserve(kClients);
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      ApiClient client(server.port());
      for (int part = 1; part <= kParts; ++part) {
        // Drops ever fewer events until the last part is the whole game: of 200 events, part 1
        // drops 180 and part 10 drops none.
        const std::string sent = without_last(log, events - events * part / kParts);
        statuses[c].push_back(client.submit(kBoard, token, 0, sent).status);
      }
    });
  }
  for (std::thread& client : clients) client.join();
  for (const std::vector<int>& sent : statuses) {
    // A part that arrives after a longer one is refused, so 200 cannot be asked of each. What must
    // not appear is a server error or a lost connection.
    for (const int status : sent)
      EXPECT_TRUE(status == 200 || status == 422 || status == 409) << status;
  }
  accept(token, log);
  RedisConnection redis(server.redis().address());
  // However the parts raced, the stored game must end up with its full number of events.
  EXPECT_EQ(std::string(redis.command({"HGET", Store::game_key(id), "events"})->str),
            std::to_string(events));
}

}  // namespace
}  // namespace server::testing
