// An autoplayed game, played as the window plays it, sent to the real server.
#include <gtest/gtest.h>

#include "app/driver/autoplay.h"
#include "game_fixture.h"
#include "harness.h"
#include "screen/logged_game.h"
#include "server/testing/api_client.h"
#include "server/testing/test_server.h"

namespace {

constexpr const char* kBoard = "leaderboard-placeholder";

TEST(AutoplayedSubmission, TheServerRanksWhatAnAutoplayedGameReached) {
  server::testing::TestServer server;
  server::testing::ApiClient api(server.port());
  const auto [rival, rival_token] = api.new_player("Rival");
  ASSERT_EQ(api.submit(kBoard, rival_token, 1).status, 200);

  Harness::Options options;
  options.game_draws = true;
  Harness h(options);
  h.launch_to_game();
  app::Autoplayer player(
      h.app(), 5,
      app::AutoplayServices{&h.ads(), &h.game_services(), &h.calendar(), &h.recorder(), nullptr});
  // Turns with tools, videos, gifts, continues and restarts; the last game's log is sent.
  player.play_turns(600);
  h.advance(5);
  const std::int64_t score = h.g().score;
  ASSERT_GT(score, 1);
  const std::string log = file_text(h.dir() / screen::LoggedGame::kFileName);

  const auto [id, token] = api.new_player("Autoplayer");
  const server::testing::ApiAnswer taken = api.submit(kBoard, token, score, log);
  ASSERT_EQ(taken.status, 200) << taken.body.dump();
  EXPECT_EQ(taken.body["score"], score);
  EXPECT_EQ(taken.body["rank"], 1);
  EXPECT_EQ(api.submit(kBoard, token, score + 1, log).status, 422) << "no more than it reached";
}

}  // namespace
