// One player's game on two devices (two data folders) through the real
// server: moved by a code, played on, and the stale device offered the game
// it is behind rather than writing over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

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

// A device: its own folders, its online services and the game on them.
struct Device {
  explicit Device(const std::string& url)
      : storage(services_dir.path()),
        log_lines(recorder, false),
        online(storage, log_lines, {url, {}, std::chrono::milliseconds(10000), [this] {
                                      return game ? log() : std::string();
                                    }}) {}

  void start() {
    Harness::Options options;
    options.game_draws = true;
    options.game_services = &online;
    game = std::make_unique<Harness>(options);
    game->launch_to_game();
    watch();
  }
  // The game screen after a game was taken up: through the launch screens
  // again, and a player who sees the new screen.
  void relaunched() {
    game->advance(9.6);
    ASSERT_EQ(game->app().screen_name(), "Scn_Home");
    watch();
  }
  void watch() {
    player = std::make_unique<app::Autoplayer>(
        game->app(), 7,
        app::AutoplayServices{&game->ads(), &game->game_services(), &game->calendar(),
                              &game->recorder(), nullptr});
  }
  // Lets the server's answers reach the game.
  void answer() {
    for (int round = 0; round < 3; ++round) ASSERT_TRUE(online.settle(std::chrono::seconds(10)));
    game->advance(0.1);
  }
  void play(int turns) {
    player->play_turns(turns);
    game->advance(5);
    answer();
  }
  // The settings' submission, with the game at rest.
  void submit() {
    game->tap("btn_menu");
    answer();
  }
  std::string log() const { return file_text(game->dir() / screen::LoggedGame::kFileName); }
  std::string token() const {
    const nlohmann::json players = nlohmann::json::parse(
        file_text(services_dir.path() / platform::OnlineGameServices::kFileName));
    return players["players"].begin().value()["token"];
  }
  // The copies of `file` kept aside in the game's folder.
  std::vector<std::string> kept(const std::string& file) const {
    std::vector<std::string> texts;
    for (const auto& entry : std::filesystem::directory_iterator(game->dir())) {
      if (entry.path().filename().string().starts_with(file + ".replaced-"))
        texts.push_back(file_text(entry.path()));
    }
    return texts;
  }

  TempDir services_dir;
  platform::FileStorage storage;
  platform::Recorder recorder;
  platform::ScriptedLog log_lines;
  platform::OnlineGameServices online;
  std::unique_ptr<Harness> game;
  std::unique_ptr<app::Autoplayer> player;
};

TEST(DeviceTransfer, MovedByACodeAndPlayedOnTheStaleDeviceIsOfferedTheNewerGame) {
  server::testing::TestServer server;
  server::testing::ApiClient api(server.port());
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port());

  Device a(url);
  a.online.sign_in();
  for (int round = 0; round < 3; ++round) ASSERT_TRUE(a.online.settle(std::chrono::seconds(10)));
  a.start();
  a.play(30);
  a.game->tap("btn_menu");
  a.answer();
  const std::string a_log = a.log();
  ASSERT_NE(a_log.find("\"ticket\""), std::string::npos) << "a game on an issued seed";
  const std::string a_save = file_text(a.game->save_path());
  const std::int64_t a_score = a.game->g().score;

  // A's code, typed on B: B becomes the player, with A's game.
  a.game->tap("btn_device");
  a.game->tap("btn_move_out");
  a.answer();
  std::string code = a.game->text("lbl_transfer_code");
  code.erase(std::remove(code.begin(), code.end(), ' '), code.end());
  ASSERT_EQ(code.size(), 8u) << a.game->text("lbl_device_message");
  a.game->tap("btn_device_back");
  a.game->tap("btn_settings_back");

  Device b(url);
  b.start();
  b.play(3);
  const std::string b_own_log = b.log();
  b.game->tap("btn_menu");
  b.game->tap("btn_device");
  b.game->tap("btn_code_in");
  for (const char key : code) b.game->tap(std::string("btn_key_") + key);
  EXPECT_EQ(b.game->text("lbl_code_typed"), code.substr(0, 4) + " " + code.substr(4));
  b.game->tap("btn_code_ok");
  b.answer();
  b.relaunched();
  EXPECT_EQ(b.log(), a_log);
  EXPECT_EQ(b.game->g().score, a_score);
  EXPECT_EQ(b.game->g().LanesArray, a.game->g().LanesArray);
  EXPECT_EQ(b.kept("mn6.log"), std::vector<std::string>{b_own_log}) << "B's own game kept aside";
  // A code is good once.
  EXPECT_EQ(api.post("/api/v1/transfers/redeem", nlohmann::json{{"code", code}}.dump()).status,
            404);

  // B plays on and sends it; A, still signed in, is behind.
  b.play(30);
  b.submit();
  const std::string b_log = b.log();
  ASSERT_GT(b_log.size(), a_log.size());
  ASSERT_EQ(b_log.substr(0, a_log.size()), a_log) << "B went on from A's game";
  const server::testing::ApiAnswer stale = api.submit(kBoard, a.token(), 0, a_log);
  EXPECT_EQ(stale.status, 422);
  EXPECT_EQ(stale.body["reason"], "behind");

  // A comes back: its submission finds the newer game and offers it.
  a.submit();
  ASSERT_TRUE(a.game->shown("Node_gameAhead"));
  EXPECT_NE(a.game->text("lbl_game_ahead").find("further"), std::string::npos);
  EXPECT_EQ(file_text(a.game->save_path()), a_save) << "nothing replaced before the player says";
  a.game->tap("btn_ahead_load");
  a.relaunched();
  EXPECT_EQ(a.log(), b_log);
  EXPECT_EQ(a.game->g().LanesArray, b.game->g().LanesArray);
  EXPECT_EQ(a.kept("mn6.log"), std::vector<std::string>{a_log});
  EXPECT_EQ(a.kept("mn6.json"), std::vector<std::string>{a_save});

  // Both go on as one player, and the next submission of either is taken.
  a.play(5);
  a.submit();
  EXPECT_EQ(api.get("/api/v1/backup", a.token()).body["log"], a.log());
}

}  // namespace
