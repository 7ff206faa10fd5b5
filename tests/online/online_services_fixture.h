#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "game_fixture.h"
#include "platform/file_storage.h"
#include "platform/online/online_game_services.h"
#include "platform/recorder.h"
#include "platform/scripted.h"
#include "server/redis.h"
#include "server/store.h"
#include "server/testing/test_server.h"
#include "temp_dir.h"

// The online game services as the window makes them, against the real server.
namespace online_testing {

inline constexpr const char* kBoard = "leaderboard-placeholder";
// Every wait on the server is bounded by this; a hang fails the test instead.
inline constexpr auto kAnswerWithin = std::chrono::seconds(10);

inline std::string url_of(int port) {
  return "http://127.0.0.1:" + std::to_string(port);
}

struct Listener : platform::GameServicesListener {
  void on_sign_in_succeeded(const std::string& profile) override { profiles.push_back(profile); }
  void on_sign_in_failed(int) override { ++sign_in_failures; }
  void on_score_submitted(const std::string&) override { ++submitted; }
  void on_score_submit_failed(const std::string&) override { ++failed; }
  std::vector<std::string> profiles;
  int sign_in_failures = 0;
  int submitted = 0;
  int failed = 0;
};

// The service as the window makes it, on a data folder of its own; results
// are reported as soon as the test pumps them.
struct Online {
  explicit Online(const std::filesystem::path& dir, std::string url,
                  platform::ClientTimeouts timeouts = {},
                  std::function<std::string()> game_log = {})
      : storage(dir),
        log(recorder, false),
        services(
            storage, log,
            {std::move(url), timeouts, std::chrono::milliseconds(10000), std::move(game_log)}) {
    services.subscribe(&listener);
  }
  void answer() { ASSERT_TRUE(services.settle(kAnswerWithin)) << "the service hangs"; }
  // Signs in and lets the player's seeds arrive.
  void sign_in() {
    services.sign_in();
    for (int round = 0; round < 3; ++round) answer();
  }
  platform::FileStorage storage;
  platform::Recorder recorder;
  platform::ScriptedLog log;
  platform::OnlineGameServices services;
  Listener listener;
};

// The player the service's file holds for `url`: id and token.
inline std::pair<std::string, std::string> stored_player(const std::filesystem::path& dir,
                                                         const std::string& url) {
  const nlohmann::json all =
      nlohmann::json::parse(file_text(dir / platform::OnlineGameServices::kFileName));
  const nlohmann::json& player = all["players"][url];
  return {player["id"].get<std::string>(), player["token"].get<std::string>()};
}

class OnlineGameServices : public ::testing::Test {
 protected:
  long long players_stored() {
    server::RedisConnection redis(server->redis().address());
    return redis.command({"HLEN", server::Store::kPlayersKey})->integer;
  }

  std::string start_server(const std::function<void(server::Settings&)>& adjust = {}) {
    server = std::make_unique<server::testing::TestServer>(adjust);
    return url_of(server->port());
  }

  TempDir dir;
  std::unique_ptr<server::testing::TestServer> server;
};

}  // namespace online_testing
