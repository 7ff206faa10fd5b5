#include "platform/online/online_game_services.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "data/comma_sep.h"
#include "game_fixture.h"
#include "online/online_services_fixture.h"
#include "rules/game_log.h"
#include "screen/logged_game.h"
#include "server/testing/api_client.h"
#include "server/testing/loopback.h"
#include "shell/leaderboard_overlay.h"
#include "tests/bot_game.h"

namespace {

// Plays the run on screen towards game over by taps: the popups answered,
// each shot up the first lane that takes it, `after_shot` after each.
void play_to_game_over(Harness& h, const std::function<void()>& after_shot = {}) {
  for (int i = 0; i < 400 && !home(h).game.over(); ++i) {
    for (const char* name : {"ScnNewBlock/Button_no", "Button_yes1", "Button_yes2"})
      if (h.app().scene().lookup(name).node != nullptr && h.shown(name)) h.tap(name);
    for (int lane = 1; lane <= 5; ++lane) {
      if (!home(h).game.lane_takes(lane)) continue;
      h.tap("btn_lane" + std::to_string(lane));
      break;
    }
    h.advance(4.0);
    if (after_shot) after_shot();
  }
}

using nlohmann::json;
using namespace online_testing;
using namespace std::chrono_literals;

// The game with the online service drawing its list over the app. The
// player is made before the game starts, so its first game is on an issued seed.
struct OnlineGame {
  OnlineGame(const std::filesystem::path& dir, std::string url)
      : online(dir, std::move(url), {},
               [this] { return file_text(h.dir() / screen::LoggedGame::kFileName); }),
        signed_in((online.sign_in(), online.services.is_signed_in())),
        h(options()),
        overlay(h.app(), online.services) {
    online.answer();  // the health check, before the game asks whether the service is there
  }
  Harness::Options options() {
    Harness::Options o;
    o.game_services = &online.services;
    // The game draws its blocks as the window does, so the server's replay of its log meets them.
    o.game_draws = true;
    return o;
  }
  // Lets every request the game made be answered and reach it, in turn.
  void answer_all() {
    for (int round = 0; round < 4; ++round) {
      online.answer();
      h.advance(0);
    }
  }
  Online online;
  bool signed_in;
  Harness h;
  shell::LeaderboardOverlay overlay;
};

TEST_F(OnlineGameServices, TheFirstSignInMakesThePlayerAndLaterOnesReuseIt) {
  const std::string url = start_server();
  json first;
  {
    Online online(dir.path(), url);
    online.answer();
    EXPECT_TRUE(online.services.available());
    EXPECT_FALSE(online.services.is_signed_in());
    online.services.sign_in();
    online.services.sign_in();  // pressed again before the answer: still one player
    online.answer();
    ASSERT_EQ(online.listener.profiles.size(), 1u);
    first = json::parse(online.listener.profiles[0]);
    for (const char* key : {"displayName", "email", "token", "id"})
      EXPECT_TRUE(first[key].is_string()) << key;
    EXPECT_EQ(first["email"], "");
    EXPECT_NE(first["displayName"], "");
    EXPECT_TRUE(online.services.is_signed_in());
    for (const std::string& line : online.recorder.log_lines())
      EXPECT_EQ(line.find(first["token"].get<std::string>()), std::string::npos) << line;
  }
  const std::filesystem::path file = dir.path() / platform::OnlineGameServices::kFileName;
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  Online again(dir.path(), url);
  EXPECT_TRUE(again.services.is_signed_in());
  again.answer();
  again.services.sign_in();
  again.answer();
  ASSERT_EQ(again.listener.profiles.size(), 1u);
  EXPECT_EQ(json::parse(again.listener.profiles[0]), first);
  EXPECT_EQ(players_stored(), 1);
}

TEST_F(OnlineGameServices, TheRankingButtonShowsTheServersTopWithThePlayersOwnRowMarked) {
  const std::string url = start_server();
  server::testing::ApiClient api(server->port());
  for (int i = 0; i < 11; ++i) {
    const auto [id, token] = api.new_player("Rival " + std::to_string(i));
    ASSERT_EQ(api.submit(kBoard, token, 5000 - 100 * i).status, 200);
  }
  OnlineGame game(dir.path(), url);
  // A new player's first game from its start: the server ranks only what its log reaches.
  game.h.launch_to_game();
  for (const char* lane : {"btn_lane2", "btn_lane2", "btn_lane4", "btn_lane3"}) {
    game.h.tap(lane);
    game.h.advance(4);
  }
  const std::string my_score = data::comma_sep(game.h.g().score);
  ASSERT_NE(my_score, "0");
  game.h.tap("btn_ranking");
  game.answer_all();

  ASSERT_TRUE(game.h.shown("LocalLeaderboard"));
  EXPECT_EQ(game.h.text("LocalLeaderboard_subtitle"), "Best scores online");
  EXPECT_EQ(game.h.text("Row_1_player"), "Rival 0");
  EXPECT_EQ(game.h.text("Row_1_score"), "5.000");
  EXPECT_EQ(game.h.text("Row_10_player"), "Rival 9");
  // Below the ten shown: a gap, then the player's own row at its rank.
  EXPECT_TRUE(game.h.shown("LocalLeaderboard_gap"));
  EXPECT_EQ(game.h.text("Row_12_score"), my_score);
  const std::string me = game.h.text("Row_12_player");
  EXPECT_EQ(me.rfind("Player ", 0), 0u) << me;
  EXPECT_EQ(game.h.app().scene().lookup("Row_12").node->border_width, 2);
  EXPECT_EQ(game.h.app().scene().lookup("Row_1").node->border_width, 0);
  EXPECT_FALSE(game.h.cmd("node Row_11")["ok"].get<bool>());

  // The game keeps nothing of the player: only the service's own file does.
  const json stored = json::parse(file_text(dir.path() / platform::OnlineGameServices::kFileName));
  const json player = stored["players"][url];
  const std::string save_text = file_text(game.h.save_path());
  ASSERT_FALSE(save_text.empty());
  for (const char* key : {"id", "token"}) {
    EXPECT_EQ(save_text.find(player[key].get<std::string>()), std::string::npos) << key;
  }
  EXPECT_EQ(save_text.find(me), std::string::npos);
  for (const std::string& line : game.online.recorder.log_lines())
    EXPECT_EQ(line.find(player["token"].get<std::string>()), std::string::npos) << line;
}

TEST_F(OnlineGameServices, WithoutAServerTheGameSaysItIsNotThereAndPlaysOn) {
  OnlineGame game(dir.path(), url_of(server::testing::free_port()));
  EXPECT_FALSE(game.online.services.available());
  ASSERT_EQ(game.online.recorder.log_lines().size(), 1u);
  EXPECT_NE(game.online.recorder.log_lines()[0].find("playing without game services"),
            std::string::npos);
  start_game(game.h, {});
  game.h.tap("btn_ranking");
  game.answer_all();
  EXPECT_FALSE(game.h.cmd("node LocalLeaderboard")["ok"].get<bool>());
  EXPECT_FALSE(game.online.services.is_signed_in());
  EXPECT_FALSE(game.online.services.take_seed()) << "no seed the server did not issue";
  const Board before = board_of(game.h);
  game.h.tap("btn_lane3");
  game.h.advance(1);
  EXPECT_NE(board_of(game.h), before);
  EXPECT_EQ(game.online.recorder.log_lines().size(), 1u);  // a recheck that fails says nothing new
}

TEST_F(OnlineGameServices, AServerGoneMidSessionIsReportedAsFailuresNotAHang) {
  OnlineGame game(dir.path(), start_server());
  // A game not begun: its log starts with it, so its first submission is taken.
  SaveSpec fresh;
  fresh.score = 0;
  fresh.best = 0;
  start_game(game.h, fresh);
  game.h.tap("btn_ranking");
  game.answer_all();
  ASSERT_TRUE(game.h.shown("LocalLeaderboard"));
  game.h.cmd("back");
  ASSERT_TRUE(game.online.services.is_signed_in());

  server.reset();
  const auto lines_before = game.online.recorder.log_lines().size();
  game.online.services.submit_score(kBoard, 7);
  game.h.tap("btn_ranking");
  game.answer_all();
  EXPECT_EQ(game.online.listener.failed, 2);
  EXPECT_FALSE(game.h.cmd("node LocalLeaderboard")["ok"].get<bool>());
  EXPECT_FALSE(game.online.services.available());
  const auto& lines = game.online.recorder.log_lines();
  ASSERT_EQ(lines.size(), lines_before + 1);
  EXPECT_NE(lines.back().find("did not take the score"), std::string::npos) << lines.back();
  // The player stays for when the server is back; the game plays on meanwhile.
  EXPECT_TRUE(game.online.services.is_signed_in());
  game.h.tap("btn_ranking");
  game.answer_all();
  EXPECT_EQ(game.online.listener.failed, 2);
}

// A loopback port that takes connections and never answers.
class SilentServer {
 public:
  SilentServer() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("cannot listen on loopback");
    }
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() { ::close(fd_); }
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

TEST_F(OnlineGameServices, ASilentServerIsGivenUpAfterTheTimeouts) {
  SilentServer silent;
  const auto started = std::chrono::steady_clock::now();
  {
    Online online(dir.path(), url_of(silent.port()), {200ms, 300ms});
    online.answer();
    EXPECT_FALSE(online.services.available());
    ASSERT_EQ(online.recorder.log_lines().size(), 1u);
    EXPECT_NE(online.recorder.log_lines()[0].find("did not answer its health check"),
              std::string::npos);
    online.services.sign_in();  // still out when the service closes
  }
  // Closing cuts the request short rather than waiting for its timeout.
  EXPECT_LT(std::chrono::steady_clock::now() - started, kAnswerWithin);
}

TEST_F(OnlineGameServices, ADailyRunIsPlayedOnTheServersSeedAndRankedOnItsDaysBoard) {
  OnlineGame game(dir.path(), start_server());
  ASSERT_TRUE(game.signed_in);
  game.answer_all();
  const std::optional<platform::DailySeed> seed = game.online.services.daily_seed();
  ASSERT_TRUE(seed);
  Harness& h = game.h;
  h.launch_to_game();
  h.tap("btn_daily");
  h.advance(0.1);
  ASSERT_NE(h.app().daily(), nullptr);
  EXPECT_EQ(h.text("lbl_dailyTag"), "DAILY \u00b7 " + seed->date);
  h.tap("Button_start");
  h.advance(1.0);
  play_to_game_over(h);
  ASSERT_TRUE(home(h).game.over());
  game.answer_all();
  const long long score = home(h).g.score;
  server::testing::ApiClient api(server->port());
  const server::testing::ApiAnswer top = api.get("/api/v1/daily/" + seed->date + "/top");
  ASSERT_EQ(top.body["entries"].size(), 1U) << top.body.dump();
  EXPECT_EQ(top.body["entries"][0]["score"], score);
  EXPECT_EQ(file_text(dir.path() / platform::OnlineDaily::kFileName), "null");
  // A second run today is practice, and its screen says so.
  h.tap("btn_dailyBack");
  h.advance(0.5);
  EXPECT_EQ(h.text("lbl_dailyStatus").rfind("Done \u00b7 next in ", 0), 0U)
      << h.text("lbl_dailyStatus");
  EXPECT_NE(h.text("lbl_dailyStatus").find("\nStreak: 1 day"), std::string::npos);
  // The day's board, the player's run on it, and yesterday's board, empty.
  h.tap("btn_dailyBoard");
  game.answer_all();
  EXPECT_EQ(h.text("DailyBoard_today_caption"), "TODAY \u00b7 " + seed->date);
  EXPECT_EQ(h.text("DailyBoard_today_Row_1_score"), data::comma_sep(score));
  EXPECT_TRUE(h.shown("DailyBoard_today_Row_1_you"));
  EXPECT_TRUE(h.shown("DailyBoard_yesterday_empty"));
  h.tap("DailyBoard");
  h.advance(0.1);
  h.tap("btn_daily");
  h.advance(0.1);
  EXPECT_EQ(h.text("lbl_dailyStatus"), "Practice: today's run is ranked");
}

TEST_F(OnlineGameServices, ADailyRunFinishedOfflineIsSentWhenTheGameIsNextOnline) {
  const std::string url = start_server();
  server::testing::ApiClient api(server->port());
  const auto [id, token] = api.new_player("Ann");
  const json daily = api.get("/api/v1/daily", token).body;
  const BotGame run = play_bot_game(std::stoull(daily["seed"].get<std::string>(), nullptr, 16),
                                    3000, 0, daily["ticket"], daily["date"]);
  // What the game kept when it could not reach the server, under a player the file already holds.
  {
    std::ofstream(dir.path() / platform::OnlineDaily::kFileName) << json{
        {"date", daily["date"]},
        {"score", run.score},
        {"log", rules::to_text(run.log)}}.dump();
    const json player = {{"id", id}, {"displayName", "Ann"}, {"token", token}};
    std::ofstream(dir.path() / platform::OnlineGameServices::kFileName)
        << json{{"players", {{url, player}}}}.dump();
  }
  Online online(dir.path(), url);
  for (int round = 0; round < 3; ++round) online.answer();
  const json mine =
      api.get("/api/v1/daily/" + daily["date"].get<std::string>() + "/players/" + id).body;
  EXPECT_EQ(mine["score"], run.score) << mine.dump();
  EXPECT_EQ(mine["streak"], 1);
  EXPECT_EQ(file_text(dir.path() / platform::OnlineDaily::kFileName), "null");
}

// Midnight, by the server's clock, in the middle of a run: the run is ranked
// on its own day's board, and the entry, its countdown run out, offers the
// new day's run, still to be played.
TEST_F(OnlineGameServices, ARunOverMidnightIsRankedOnItsDayAndTheNewDayIsOffered) {
  // A minute before midnight, UTC.
  const auto midnight = std::chrono::sys_days(std::chrono::year(2027) / 3 / 6);
  std::atomic<long long> now{std::chrono::sys_seconds(midnight).time_since_epoch().count() - 60};
  start_server([&now](server::Settings& s) {
    s.clock = [&now] { return std::chrono::system_clock::time_point(std::chrono::seconds(now)); };
  });
  OnlineGame game(dir.path(), url_of(server->port()));
  ASSERT_TRUE(game.signed_in);
  game.answer_all();
  Harness& h = game.h;
  h.launch_to_game();
  EXPECT_EQ(h.text("lbl_dailyStatus"), "Same blocks for all today");
  h.tap("btn_daily");
  h.advance(0.1);
  ASSERT_NE(h.app().daily(), nullptr);
  h.tap("Button_start");
  h.advance(1.0);
  now += 120;
  play_to_game_over(h, [&] { game.answer_all(); });
  ASSERT_TRUE(home(h).game.over());
  EXPECT_EQ(h.text("lbl_dailyTag"), "DAILY \u00b7 2027-03-05");
  game.answer_all();
  server::testing::ApiClient api(server->port());
  const server::testing::ApiAnswer top = api.get("/api/v1/daily/2027-03-05/top");
  ASSERT_EQ(top.body["entries"].size(), 1U) << top.body.dump();
  EXPECT_EQ(top.body["entries"][0]["score"], home(h).g.score);

  h.tap("btn_dailyBack");
  h.advance(0.5);
  EXPECT_EQ(h.text("lbl_dailyStatus"), "Same blocks for all today\nStreak: 1 day");
  h.tap("btn_daily");
  h.advance(0.1);
  EXPECT_EQ(h.text("lbl_dailyTag"), "DAILY \u00b7 2027-03-06");
  EXPECT_EQ(h.text("lbl_dailyStatus"), "No videos, gifts or continues");
}

}  // namespace
