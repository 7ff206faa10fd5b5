// The command line's settings, the replay's trust among them.
#include "server/settings.h"

#include <gtest/gtest.h>

namespace server {
namespace {

TEST(ServerSettings, ReadsTheCapsOfWhatAReplayTakesOnTrust) {
  const auto parsed =
      parse_settings({"--score-body-cap", "65536", "--start-balance", "0", "--earned-per-game",
                      "900", "--earned-per-day", "1000000000000", "--continues-per-game", "3",
                      "--seeds-per-request", "7", "--seed-requests-per-day", "9"});
  ASSERT_TRUE(std::holds_alternative<Settings>(parsed)) << std::get<std::string>(parsed);
  const Settings& s = std::get<Settings>(parsed);
  EXPECT_EQ(s.score_body_cap, 65536u);
  EXPECT_EQ(s.body_cap, 4096u);
  EXPECT_EQ(s.replay_limits.start_balance, 0);
  EXPECT_EQ(s.replay_limits.earned_per_game, 900);
  EXPECT_EQ(s.earned_per_day, 1'000'000'000'000);
  EXPECT_EQ(s.replay_limits.continues_per_game, 3);
  EXPECT_EQ(s.seeds_per_request, 7);
  EXPECT_EQ(s.seeds_per_day.requests, 9);

  const Settings defaults = std::get<Settings>(parse_settings({}));
  EXPECT_EQ(defaults.score_body_cap, 2u << 20);
  EXPECT_EQ(defaults.replay_limits.earned_per_game, rules::ReplayLimits{}.earned_per_game);
  EXPECT_EQ(defaults.seeds_per_request, 3);
  EXPECT_EQ(defaults.seeds_per_day.requests, 20);
  EXPECT_EQ(defaults.seeds_per_day.seconds, 86400);
}

TEST(ServerSettings, RefusesCapsOutOfRange) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--score-body-cap", "63"},
           {"--score-body-cap", "2MiB"},
           {"--earned-per-day", "-1"},
           {"--earned-per-day", "1000000000001"},
           {"--earned-per-game", "99999999999999999999"},
           {"--start-balance", ""},
           {"--continues-per-game", "-1"},
           {"--seeds-per-request", "0"},
           {"--seeds-per-request", "101"},
           {"--seeds-per-request"},
           {"--tutorial-shots", "5"},
       }) {
    const auto parsed = parse_settings(args);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << args[0];
    EXPECT_NE(std::get<std::string>(parsed).find(args[0]), std::string::npos);
  }
}

}  // namespace
}  // namespace server
