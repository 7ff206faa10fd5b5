// The command line's settings, the replay's trust among them.
#include "server/settings.h"

#include <gtest/gtest.h>

namespace server {
namespace {

TEST(ServerSettings, ReadsTheCapsOfWhatAReplayTakesOnTrust) {
  // Both ends of a range appear here: a start balance of 0 is accepted, and 1000000000000 is the
  // highest daily cap taken, since RefusesCapsOutOfRange has 1000000000001 turned away.
  const auto parsed =
      parse_settings({"--score-body-cap", "65536", "--start-balance", "0", "--earned-per-game",
                      "900", "--earned-per-day", "1000000000000", "--continues-per-game", "3",
                      "--seeds-per-request", "7", "--seed-requests-per-day", "9"});
  // The message after << is evaluated only when the assertion fails, so std::get<std::string> runs
  // just when the variant holds the error text. The ASSERT form also ends the test before the next
  // line would throw.
  ASSERT_TRUE(std::holds_alternative<Settings>(parsed)) << std::get<std::string>(parsed);
  const Settings& s = std::get<Settings>(parsed);
  EXPECT_EQ(s.score_body_cap, 65536u);
  // The cap for score bodies is a separate setting: raising it leaves the general body cap at its
  // default.
  EXPECT_EQ(s.body_cap, 4096u);
  EXPECT_EQ(s.replay_limits.start_balance, 0);
  EXPECT_EQ(s.replay_limits.earned_per_game, 900);
  EXPECT_EQ(s.earned_per_day, 1'000'000'000'000);
  EXPECT_EQ(s.replay_limits.continues_per_game, 3);
  EXPECT_EQ(s.seeds_per_request, 7);
  EXPECT_EQ(s.seeds_per_day.requests, 9);

  const Settings defaults = std::get<Settings>(parse_settings({}));
  // 2u << 20 is 2097152 bytes, 2 MiB.
  EXPECT_EQ(defaults.score_body_cap, 2u << 20);
  // Compared with the rules' own default instead of a number, so the two cannot drift apart
  // unnoticed.
  EXPECT_EQ(defaults.replay_limits.earned_per_game, rules::ReplayLimits{}.earned_per_game);
  EXPECT_EQ(defaults.seeds_per_request, 3);
  EXPECT_EQ(defaults.seeds_per_day.requests, 20);
  EXPECT_EQ(defaults.seeds_per_day.seconds, 86400);
}

TEST(ServerSettings, ReadsTokensAndTheBudgetOfNewPlayers) {
  // 2028 is a leap year, so February 29 is accepted here, while 2027-02-29 is refused further
  // down. --rotate-token-key is a bare flag and takes no value.
  const auto parsed = parse_settings({"--token-days", "30", "--old-tokens-until", "2028-02-29",
                                      "--players-per-address", "4", "--player-refill-seconds", "90",
                                      "--retire-token-key", "0", "--rotate-token-key"});
  ASSERT_TRUE(std::holds_alternative<Settings>(parsed)) << std::get<std::string>(parsed);
  const Settings& s = std::get<Settings>(parsed);
  EXPECT_EQ(s.token_days, 30);
  // Through the day named: until the next one starts, UTC.
  EXPECT_EQ(s.old_tokens_until, 1835481600);
  EXPECT_EQ(s.players_per_address, 4);
  EXPECT_EQ(s.player_refill_seconds, 90);
  // Key id 0 is a real choice and must stay distinct from "no key to retire", which is nullopt in
  // the defaults below.
  EXPECT_EQ(s.retire_token_key, KeyId{0});
  EXPECT_TRUE(s.rotate_token_key);

  const Settings defaults = std::get<Settings>(parse_settings({}));
  EXPECT_EQ(defaults.old_tokens_until, 1830297600);  // 2028-01-01T00:00:00Z
  EXPECT_FALSE(defaults.rotate_token_key);
  EXPECT_EQ(defaults.retire_token_key, std::nullopt);
}

TEST(ServerSettings, ReadsTheSentinelsAndTheTrustedProxies) {
  const auto parsed =
      parse_settings({"--sentinels", "127.0.0.1:26379,redis.lan:26380,[::1]:26381",
                      "--sentinel-master", "lb", "--wait-replicas", "1", "--wait-ms", "250",
                      "--trusted-proxies", "127.0.0.1,::ffff:10.0.0.2"});
  ASSERT_TRUE(std::holds_alternative<Settings>(parsed)) << std::get<std::string>(parsed);
  const Settings& s = std::get<Settings>(parsed);
  // An ASSERT, because the lines below index the list and would read past its end if it were
  // shorter.
  ASSERT_EQ(s.sentinels.size(), 3u);
  EXPECT_EQ(s.sentinels[1].host, "redis.lan");
  EXPECT_EQ(s.sentinels[1].port, 26380);
  // The brackets only separate an IPv6 address from its port; the host is kept without them.
  EXPECT_EQ(s.sentinels[2].host, "::1");
  EXPECT_EQ(s.sentinel_master, "lb");
  EXPECT_EQ(s.wait_replicas, 1);
  EXPECT_EQ(s.wait_ms, 250);
  EXPECT_EQ(s.trusted_proxies, (std::vector<std::string>{"127.0.0.1", "10.0.0.2"}));

  const Settings defaults = std::get<Settings>(parse_settings({}));
  EXPECT_TRUE(defaults.sentinels.empty());
  EXPECT_EQ(defaults.wait_replicas, 0);
  EXPECT_TRUE(defaults.trusted_proxies.empty());
}

TEST(ServerSettings, RefusesCapsOutOfRange) {
  // Each row gives one option a value it must refuse, or no value at all. The twenty nines exceed
  // what 64 bits hold, so overflow must be an error and not wrap into range. A trailing comma in a
  // list counts as an empty entry and is refused too.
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
           {"--token-days", "0"},
           {"--old-tokens-until", "2027-02-29"},
           {"--old-tokens-until", "2027-13-01"},
           {"--old-tokens-until", "27-12-31"},
           {"--old-tokens-until", "2027/12/31"},
           {"--old-tokens-until", "2027-12-31T00"},
           {"--players-per-address", "0"},
           {"--player-refill-seconds", "0"},
           {"--retire-token-key", "-1"},
           {"--revoke-player", ""},
           {"--sentinels", ""},
           {"--sentinels", "127.0.0.1"},
           {"--sentinels", "127.0.0.1:0"},
           {"--sentinels", "127.0.0.1:26379,"},
           {"--wait-replicas", "-1"},
           {"--wait-ms", "0"},
           {"--trusted-proxies", "proxy.lan"},
           {"--trusted-proxies", "127.0.0.1,"},
       }) {
    const auto parsed = parse_settings(args);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << args[0];
    // The message has to name the option, so that whoever typed a long command line can tell which
    // part was refused.
    EXPECT_NE(std::get<std::string>(parsed).find(args[0]), std::string::npos);
  }
}

}  // namespace
}  // namespace server
