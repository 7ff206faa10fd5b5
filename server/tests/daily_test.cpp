// The daily run: one seed a day for everyone, one ranked run a player a day,
// boards that go by themselves and streaks, on the server's clock as the test sets it.
#include "server/daily.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "rules/game_log.h"
#include "server/daily_store.h"
#include "server/testing/api_client.h"
#include "server/testing/test_server.h"
#include "server/tests/doctored_logs.h"
#include "tests/bot_game.h"

namespace server::testing {
namespace {

using nlohmann::json;
using std::chrono::seconds;

// Plays whole daily runs against a real test server over HTTP, with one settable clock standing
// for the server's time. A test fetches the day's seed and ticket, lets the bot play them into a
// log, submits that log under a date, and reads the result back through the API or straight from
// Redis. Moving the clock is what opens and closes boards and breaks streaks, so no test has to
// sleep. The log carries its own date and ticket in its header, which is why a run can be sent on
// a later day than it was played.
constexpr long long kDay = 86400;
// 2027-03-05, noon UTC.
const long long kStart =
    std::chrono::sys_seconds(std::chrono::sys_days(std::chrono::year(2027) / 3 / 5))
        .time_since_epoch()
        .count() +
    kDay / 2;

// A finished run in the two parts a submission needs. The score is only a claim beside the log:
// tests send a lower one to rank a player down, or a higher one to be refused.
struct DailyRunPlayed {
  std::string log;
  long long score = 0;
};

class DailyTest : public ::testing::Test {
 protected:
  // The day's seed as the server hands it to the player.
  json today(const std::string& token) {
    const ApiAnswer a = api.get("/api/v1/daily", token);
    // Fatal assertions need a function returning void, so a failed fetch is recorded here and the
    // test goes on with whatever body came.
    EXPECT_EQ(a.status, 200) << a.body.dump();
    return a.body;
  }
  // The bot's run on the seed handed out, to its game over; another variant plays another run.
  DailyRunPlayed run_of(const json& daily, std::uint32_t variant = 0) {
    // The seed travels as hexadecimal text, so base 16 must be given: "10" means sixteen here, not
    // ten.
    const std::uint64_t seed = std::stoull(daily["seed"].get<std::string>(), nullptr, 16);
    // Ticket and date go into the game so that the log's header holds them; the server checks both
    // against the board the log is sent to.
    const BotGame game = play_bot_game(seed, 3000, 0, daily["ticket"], daily["date"], variant);
    return {rules::to_text(game.log), game.score};
  }
  ApiAnswer submit(const std::string& date, const std::string& token, long long score,
                   const std::string& log) {
    // The date in the path picks the board, apart from the date inside the log, so a test can make
    // the two disagree.
    return api.post("/api/v1/daily/" + date + "/scores",
                    json{{"score", score}, {"log", log}}.dump(), token);
  }
  // Plays today's run and sends it.
  ApiAnswer play(const std::string& token, std::uint32_t variant = 0) {
    const json daily = today(token);
    // The same day and variant give the same log again, which the server treats as a resend. A
    // second, different run on one day needs another variant.
    const DailyRunPlayed run = run_of(daily, variant);
    return submit(daily["date"], token, run.score, run.log);
  }
  long long redis_integer(const std::vector<std::string_view>& command) {
    RedisConnection connection(server.redis().address());
    const Reply reply = connection.command(command);
    // KEYS answers with an array, which is turned into its number of elements; TTL and EXISTS
    // answer with an integer, passed on as it is. Redis gives a negative TTL for a key that is
    // missing or has no expiry.
    return reply->type == REDIS_REPLY_ARRAY ? static_cast<long long>(reply->elements)
                                            : reply->integer;
  }
  // Moves by whole days, so the time of day stays at noon.
  void next_day(int days = 1) { now += days * kDay; }

  // Must be declared before the server: members are built in order and destroyed in reverse, so
  // the clock the server reads outlives it. It is atomic because server threads may read it while
  // the test moves it.
  std::atomic<long long> now{kStart};
  TestServer server{[this](Settings& s) {
    s.clock = [this] { return std::chrono::system_clock::time_point(seconds(now.load())); };
  }};
  // Comes after the server because it needs the port the server got.
  ApiClient api{server.port()};
};

TEST_F(DailyTest, EveryPlayerGetsTheDaysSeedAndTheNextDayAnother) {
  const auto [ann, ann_token] = api.new_player("Ann");
  const auto [bob, bob_token] = api.new_player("Bob");
  const json first = today(ann_token);
  EXPECT_EQ(first["date"], "2027-03-05");
  EXPECT_EQ(first["streak"], 0);
  EXPECT_EQ(first["played"], false);
  // From noon, 86400 / 2 = 43200 seconds are left until midnight UTC.
  EXPECT_EQ(first["nextInSeconds"], kDay / 2);
  EXPECT_EQ(today(bob_token)["seed"], first["seed"]);
  // A daily ticket is the same for both players, so it is not bound to one of them as an ordinary
  // game's ticket is.
  EXPECT_EQ(today(bob_token)["ticket"], first["ticket"]);
  // The same seed, so the same choices make the same game.
  EXPECT_EQ(run_of(today(bob_token)).log, run_of(first).log);
  next_day();
  const json second = today(ann_token);
  EXPECT_EQ(second["date"], "2027-03-06");
  EXPECT_NE(second["seed"], first["seed"]);
  EXPECT_EQ(api.get("/api/v1/daily").status, 401);
}

TEST_F(DailyTest, TheFirstRunOfTheDayIsRankedAndLaterOnesArePractice) {
  const auto [ann, ann_token] = api.new_player("Ann");
  const auto [bob, bob_token] = api.new_player("Bob");
  const json daily = today(ann_token);
  const DailyRunPlayed run = run_of(daily);
  // A positive score is needed further down, where Bob claims half of it and must come out
  // strictly below Ann.
  ASSERT_GT(run.score, 0);
  const ApiAnswer first = submit(daily["date"], ann_token, run.score, run.log);
  EXPECT_EQ(first.body, (json{{"accepted", true},
                              {"ranked", true},
                              {"date", "2027-03-05"},
                              {"score", run.score},
                              {"rank", 1},
                              {"streak", 1}}));
  // The same run sent again (its answer lost) is the same ranked run, its day counted once.
  const ApiAnswer resent = submit(daily["date"], ann_token, run.score, run.log);
  EXPECT_EQ(resent.status, 200);
  EXPECT_EQ(resent.body, first.body);
  // A second run that day, better or not, is practice and leaves the board.
  const DailyRunPlayed second = run_of(daily, 1);
  // If both variants made the same log, the next submission would count as a resend and the
  // practice path would go untested.
  ASSERT_NE(second.log, run.log);
  const ApiAnswer again = submit(daily["date"], ann_token, second.score, second.log);
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.body["ranked"], false);
  EXPECT_EQ(again.body["practice"], true);
  // A practice answer reports the ranked run's score, not the one just sent.
  EXPECT_EQ(again.body["score"], run.score);
  EXPECT_EQ(again.body["streak"], 1);
  // Bob scores less, ranks under Ann.
  EXPECT_EQ(submit(daily["date"], bob_token, run.score / 2, run.log).body["rank"], 2);

  const ApiAnswer top = api.get("/api/v1/daily/2027-03-05/top");
  ASSERT_EQ(top.status, 200);
  ASSERT_EQ(top.body["entries"].size(), 2U);
  EXPECT_EQ(top.body["entries"][0]["id"], ann);
  EXPECT_EQ(top.body["entries"][1]["displayName"], "Bob");
  EXPECT_EQ(api.get("/api/v1/daily/2027-03-05/players/" + bob).body, (json{{"date", "2027-03-05"},
                                                                           {"rank", 2},
                                                                           {"score", run.score / 2},
                                                                           {"displayName", "Bob"},
                                                                           {"streak", 1}}));
  const json after = today(ann_token);
  EXPECT_EQ(after["played"], true);
  EXPECT_EQ(after["score"], run.score);
  EXPECT_EQ(after["rank"], 1);
  // The ranked run is remembered as long as its board.
  const long long day = *day_of("2027-03-05");
  EXPECT_EQ(redis_integer({"TTL", DailyStore::runs_key(day)}),
            redis_integer({"TTL", DailyStore::board_key(day)}));
}

TEST_F(DailyTest, ForgedOrOutOfDayRunsAreRefusedAndStoreNothing) {
  const auto [ann, token] = api.new_player("Ann");
  // The seed must be fetched and played before the clock moves, or it would be the new day's. The
  // run is not sent in time, so nothing is stored for the player.
  const json yesterday_seed = today(token);
  const DailyRunPlayed yesterday = run_of(yesterday_seed);
  next_day();
  const json daily = today(token);
  const DailyRunPlayed run = run_of(daily);
  const std::string date = daily["date"];
  // An ordinary issued seed, played as an ordinary game.
  const ApiAnswer seeds = api.seeds(token);
  const json issued = seeds.body["seeds"][0];
  const std::string ordinary =
      rules::to_text(play_bot_game(std::stoull(issued["seed"].get<std::string>(), nullptr, 16),
                                   3000, 0, issued["ticket"])
                         .log);
  // Most cases claim a score of 0, which the run reaches anyway, so the refusal has to come from
  // the doctored part of the log or from the date.
  struct Case {
    const char* what;
    std::string date;
    long long score;
    std::string log;
    std::string error;  // a part of the refusal's
  };
  // The clock stands at 03-06 here. The board of 03-04 is two days back and takes no more runs,
  // and that of 03-07 is still to come. Lines put in after the second land behind the header and
  // the first event.
  const std::vector<Case> cases = {
      {"yesterday's run on today's board", date, 0, yesterday.log, "daily of 2027-03-05, not"},
      {"today's day on yesterday's seed", date, 0,
       with_header(yesterday.log, [&](json& h) { h["daily"] = date; }), "not played on the seed"},
      {"a forged ticket", date, 0,
       with_header(run.log, [](json& h) { h["ticket"] = std::string(43, 'A'); }),
       "not played on the seed"},
      {"an ordinary game", date, 0, ordinary, "not a daily run"},
      {"a start balance", date, 0, with_balance(run.log, 100), "begins with no diamonds"},
      {"a video", date, 0, with_line(run.log, 2, R"(["playad"])"), "shows no videos"},
      {"a gift", date, 0, with_line(run.log, 2, R"(["gift",40])"), "takes no gifts"},
      {"a continue", date, 0, with_lines(run.log, {R"(["continue"])"}), "ends at game over"},
      {"a run not ended", date, 0, without_last(run.log, 3), "ended at game over"},
      {"a score past the run's", date, run.score + 1, run.log, "reaches"},
      {"a board closed", "2027-03-04", 0, yesterday.log, "closed"},
      {"a board not begun", "2027-03-07", 0, run.log, "not begun"},
  };
  for (const Case& c : cases) {
    const ApiAnswer a = submit(c.date, token, c.score, c.log);
    EXPECT_EQ(a.status, 422) << c.what << ": " << a.body.dump();
    EXPECT_NE(a.body.value("error", "").find(c.error), std::string::npos)
        << c.what << ": " << a.body.dump();
  }
  // February has no 30th, so this is an unknown address, answered 404, and not a refused run,
  // answered 422.
  EXPECT_EQ(submit("2027-02-30", token, 0, run.log).status, 404);
  // Counts the keys under the daily prefix after the whole round of refusals, so one stray write
  // by any case fails here.
  EXPECT_EQ(redis_integer({"KEYS", "blockrise:daily:*"}), 0);
  EXPECT_EQ(redis_integer({"EXISTS", DailyStore::streak_key(ann)}), 0);
}

TEST_F(DailyTest, ABoardExpiresAFewDaysAfterItsDayAndIsReadWhileKept) {
  const auto [ann, token] = api.new_player("Ann");
  ASSERT_EQ(play(token).status, 200);
  const long long ttl = redis_integer({"TTL", "blockrise:daily:2027-03-05"});
  // Its day's second half and three days more.
  EXPECT_GT(ttl, kDay / 2 + 3 * kDay - 60);
  // 43200 + 259200 = 302400 seconds at most. The minute of slack below that allows for real time
  // passing between the submission and the TTL command.
  EXPECT_LE(ttl, kDay / 2 + 3 * kDay);
  // Redis counts its TTL down in real time and does not see this clock, so from here on it is the
  // server's own reckoning of the date that keeps or hides the board. 03-08 is the last day it is
  // shown.
  next_day(3);
  EXPECT_EQ(api.get("/api/v1/daily/2027-03-05/players/" + ann).status, 200);
  next_day();
  EXPECT_EQ(api.get("/api/v1/daily/2027-03-05/top").status, 404);
  // Today's board answers even though nobody has played, with an empty list; tomorrow's is a 404.
  EXPECT_EQ(api.get("/api/v1/daily/2027-03-09/top").body["entries"].size(), 0U);
  EXPECT_EQ(api.get("/api/v1/daily/2027-03-10/top").status, 404);
  EXPECT_EQ(api.get("/api/v1/daily/tomorrow/top").status, 404);
}

TEST_F(DailyTest, StreaksCountDaysInARowAndARunSentTheDayAfterJoinsThem) {
  const auto [ann, token] = api.new_player("Ann");
  EXPECT_EQ(play(token).body["streak"], 1);  // 03-05
  next_day();
  EXPECT_EQ(play(token).body["streak"], 2);     // 03-06
  EXPECT_EQ(play(token, 1).body["streak"], 2);  // practice counts no day
  next_day(2);
  // Reading the daily already shows the broken streak as 0, before a new run starts it again at 1.
  EXPECT_EQ(today(token)["streak"], 0);  // 03-08: 03-07 was missed
  EXPECT_EQ(play(token).body["streak"], 1);
  // 03-09 is played offline and sent on 03-10, after 03-10's own run.
  next_day();
  const json offline = today(token);
  const DailyRunPlayed late = run_of(offline);
  next_day();
  // 03-09 has no run on the server yet, so 03-10 stands alone and the streak is 1.
  EXPECT_EQ(play(token).body["streak"], 1);
  const ApiAnswer sent = submit(offline["date"], token, late.score, late.log);
  // The late run is ranked on its own day's board, which is still open the day after, although
  // 03-10 already has a ranked run.
  EXPECT_EQ(sent.body["ranked"], true);
  EXPECT_EQ(sent.body["date"], "2027-03-09");
  EXPECT_EQ(sent.body["streak"], 3);  // 03-08, 03-09, 03-10
  EXPECT_EQ(today(token)["streak"], 3);
}

}  // namespace
}  // namespace server::testing
