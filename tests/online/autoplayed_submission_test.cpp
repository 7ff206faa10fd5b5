// An autoplayed game, played as the window plays it, sent to the real server.
#include <gtest/gtest.h>

#include "app/driver/autoplay.h"
#include "game_fixture.h"
#include "harness.h"
#include "platform/file_storage.h"
#include "platform/online/online_game_services.h"
#include "platform/recorder.h"
#include "platform/scripted.h"
#include "screen/logged_game.h"
#include "server/testing/api_client.h"
#include "server/testing/test_server.h"
#include "temp_dir.h"

namespace {

constexpr const char* kBoard = "leaderboard-placeholder";

TEST(AutoplayedSubmission, TheServerRanksWhatAnAutoplayedGameReached) {
  server::testing::TestServer server;
  server::testing::ApiClient api(server.port());
  const auto [rival, rival_token] = api.new_player("Rival");
  ASSERT_EQ(api.submit(kBoard, rival_token, 1).status, 200);

  // The game's services are online, its player made and seeds issued before the first game.
  TempDir dir;
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port());
  platform::FileStorage storage(dir.path());
  platform::Recorder recorder;
  platform::ScriptedLog log_lines(recorder, false);
  platform::OnlineGameServices online(storage, log_lines, {url});
  const auto answer = [&] {
    for (int round = 0; round < 3; ++round) ASSERT_TRUE(online.settle(std::chrono::seconds(10)));
  };
  online.sign_in();
  answer();
  ASSERT_TRUE(online.is_signed_in());

  Harness::Options options;
  options.game_draws = true;
  options.game_services = &online;
  Harness h(options);
  h.launch_to_game();
  app::Autoplayer player(
      h.app(), 5,
      app::AutoplayServices{&h.ads(), &h.game_services(), &h.calendar(), &h.recorder(), nullptr});
  // Turns with tools, videos, gifts, continues and restarts; each new game
  // takes an issued seed, and the last game's log is sent.
  for (int part = 0; part < 12; ++part) {
    player.play_turns(50);
    answer();
  }
  // The seeds are the server's random ones: the last turns may have begun a
  // new game that has scored nothing yet.
  for (int more = 0; more < 40 && h.g().score <= 1; ++more) {
    player.play_turns(5);
    answer();
  }
  h.advance(5);
  const std::int64_t score = h.g().score;
  ASSERT_GT(score, 1);
  const std::string log = file_text(h.dir() / screen::LoggedGame::kFileName);
  ASSERT_NE(log.find("\"ticket\""), std::string::npos) << "a game on an issued seed";

  const nlohmann::json players =
      nlohmann::json::parse(file_text(dir.path() / platform::OnlineGameServices::kFileName));
  const std::string token = players["players"][url]["token"];
  const server::testing::ApiAnswer taken = api.submit(kBoard, token, score, log);
  ASSERT_EQ(taken.status, 200) << taken.body.dump();
  EXPECT_EQ(taken.body["score"], score);
  EXPECT_EQ(taken.body["rank"], 1);
  EXPECT_EQ(api.submit(kBoard, token, score + 1, log).status, 422) << "no more than it reached";
}

}  // namespace
