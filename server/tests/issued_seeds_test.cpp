// Seeds the server hands out: fresh, random, each with a ticket of its issue.
#include <gtest/gtest.h>

#include <charconv>
#include <set>

#include "server/tests/leaderboard_fixture.h"
#include "server/tickets.h"

namespace server::testing {
namespace {

using nlohmann::json;

// The seeds an answer holds, each checked for its shape and read from its ticket.
std::vector<Ticket> tickets_of(const ApiAnswer& answer, const SigningKey& key) {
  std::vector<Ticket> tickets;
  EXPECT_EQ(answer.status, 200) << answer.body.dump();
  // gtest's ASSERT macros work only in functions that return void, so this one records the failure
  // and returns an empty list, which the callers' size checks catch.
  if (answer.status != 200) return tickets;
  EXPECT_EQ(answer.body.size(), 1u);
  for (const json& issued : answer.body.at("seeds")) {
    EXPECT_EQ(issued.size(), 2u);
    const std::string hex = issued.at("seed").get<std::string>();
    const std::string ticket = issued.at("ticket").get<std::string>();
    // Leading zeros are kept: 16 lowercase hex digits for the 64 bits of every seed.
    EXPECT_EQ(hex.size(), 16u);
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos) << hex;
    EXPECT_LT(ticket.size(), 512u);
    std::uint64_t seed = 0;
    std::from_chars(hex.data(), hex.data() + hex.size(), seed, 16);
    const std::optional<Ticket> read = read_ticket(key, ticket);
    EXPECT_TRUE(read) << ticket;
    // A ticket that cannot be read is left out, so the caller's count comes up short as well.
    if (!read) continue;
    EXPECT_EQ(read->seed, seed);
    tickets.push_back(*read);
  }
  return tickets;
}

TEST_F(LeaderboardTest, IssuesFreshSeedsEachWithATicketOfItsIssue) {
  const auto [ann, ann_token] = api.new_player("Ann");
  const auto [bob, bob_token] = api.new_player("Bob");
  const SigningKey& key = server.secrets().signing_key;
  std::vector<Ticket> anns = tickets_of(api.seeds(ann_token), key);
  // A body holding an empty JSON object is accepted like the client's usual request.
  const std::vector<Ticket> more = tickets_of(api.post(kSeeds, "{}", ann_token), key);
  anns.insert(anns.end(), more.begin(), more.end());
  const std::vector<Ticket> bobs = tickets_of(api.seeds(bob_token), key);
  ASSERT_EQ(anns.size(), 6u);
  ASSERT_EQ(bobs.size(), 3u);
  std::set<std::uint64_t> seeds;
  for (size_t i = 0; i < anns.size(); ++i) {
    EXPECT_EQ(anns[i].player_id, ann);
    // Issue numbers start at 1 for each player and run on across requests: Ann's second answer
    // holds 4, 5 and 6, while Bob's only answer starts at 1 again.
    EXPECT_EQ(anns[i].issue, static_cast<long long>(i + 1));
    seeds.insert(anns[i].seed);
  }
  for (size_t i = 0; i < bobs.size(); ++i) {
    EXPECT_EQ(bobs[i].player_id, bob);
    EXPECT_EQ(bobs[i].issue, static_cast<long long>(i + 1));
    seeds.insert(bobs[i].seed);
  }
  EXPECT_EQ(seeds.size(), 9u) << "random seeds, never the same twice";
  RedisConnection redis(server.redis().address());
  // The stored count equals the last issue number: two requests of three seeds for Ann, one for
  // Bob.
  EXPECT_EQ(std::string(redis.command({"GET", Store::issued_key(ann)})->str), "6");
  EXPECT_EQ(std::string(redis.command({"GET", Store::issued_key(bob)})->str), "3");
  // Issuing stores nothing but the count: an unplayed seed costs the server nothing.
  EXPECT_EQ(scores_stored(), 0);
  EXPECT_EQ(redis_integer({"KEYS", "blockrise:game:*"}), 0);
}

TEST(IssuedSeeds, ASettingSaysHowManyAtATime) {
  TestServer server([](Settings& s) { s.seeds_per_request = 5; });
  ApiClient api(server.port());
  const auto [id, token] = api.new_player("Ann");
  const std::vector<Ticket> tickets = tickets_of(api.seeds(token), server.secrets().signing_key);
  ASSERT_EQ(tickets.size(), 5u);
  // The setting changes how many seeds come at once, not the numbering, so the fifth seed is issue
  // 5.
  EXPECT_EQ(tickets.back().issue, 5);
}

}  // namespace
}  // namespace server::testing
