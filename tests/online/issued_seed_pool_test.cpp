// The pool of seeds the server issued, in its file and as the online
// services keep it topped up against the real server.
#include "platform/online/issued_seed_pool.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "online/online_services_fixture.h"
#include "platform/file_storage.h"
#include "platform/recorder.h"
#include "platform/scripted.h"
#include "rules/game_log.h"
#include "server/testing/api_client.h"
#include "server/tickets.h"
#include "temp_dir.h"
#include "tests/bot_game.h"

namespace {

using nlohmann::json;
using namespace online_testing;

// The seeds the pool file holds for `url`.
json stored_seeds(const std::filesystem::path& dir, const std::string& url) {
  // The const access to "pools" needs that key to be there, so call this only once a pool file has
  // been written. A server without an entry gives an empty array, which lets callers compare sizes
  // without a separate check.
  const json all = json::parse(file_text(dir / platform::IssuedSeedPool::kFileName));
  return all["pools"].contains(url) ? all["pools"][url]["seeds"] : json::array();
}

// The pool on a data folder of its own, without a server.
struct Pool {
  // Members are built in the order they are declared, whatever this list says, so `recorder` has
  // to stay declared above `log`, which is built from it.
  explicit Pool(const std::filesystem::path& dir) : dir(dir), storage(dir), log(recorder, false) {}
  platform::IssuedSeedPool open(const std::string& player_id) {
    return {storage, log, kUrl, player_id};
  }
  std::string file() const { return file_text(dir / platform::IssuedSeedPool::kFileName); }
  // Only the key under "pools" for these tests, since no request goes to it. The JSON texts
  // written out in WritesTheFileAsStoredFilesHoldIt repeat it and must change with it.
  static constexpr const char* kUrl = "http://127.0.0.1:9";
  std::filesystem::path dir;
  platform::FileStorage storage;
  platform::Recorder recorder;
  platform::ScriptedLog log;
};

// Follows one player's pool over two sessions on the same folder. Three seeds are taken in all,
// two in the first session and one in the second, and their tickets are then checked against the
// server's own key.
TEST_F(OnlineGameServices, KeepsAPoolOfIssuedSeedsInAFileOfItsOwnAndGivesEachOnce) {
  const std::string url = start_server();
  const std::filesystem::path file = dir.path() / platform::IssuedSeedPool::kFileName;
  std::vector<platform::IssuedSeed> taken;
  std::vector<std::string> lines;
  {
    // The block ends this session before the next one opens the same folder, so the second can
    // only know what the files hold.
    Online online(dir.path(), url);
    EXPECT_TRUE(online.services.ranks_issued_seeds_only());
    online.answer();
    EXPECT_FALSE(online.services.take_seed()) << "no seed before there is a player";
    online.sign_in();
    ASSERT_EQ(stored_seeds(dir.path(), url).size(), 3u);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions: read
    // and write for the owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    for (int i = 0; i < 2; ++i) {
      std::optional<platform::IssuedSeed> seed = online.services.take_seed();
      ASSERT_TRUE(seed);
      // Out of the file at once, so a crash cannot hand it out again.
      EXPECT_EQ(file_text(file).find(seed->ticket), std::string::npos);
      taken.push_back(*seed);
    }
    // One left, fewer than the service keeps: more are on their way.
    EXPECT_EQ(stored_seeds(dir.path(), url).size(), 1u);
    online.answer();
    // New seeds join the one left over instead of replacing it: 3 arrived, 2 were taken, 1 stayed,
    // and 3 more make 4.
    EXPECT_EQ(stored_seeds(dir.path(), url).size(), 4u);
    // Kept outside the block because the recorder goes away with its session.
    lines = online.recorder.log_lines();
  }
  {
    // The next session takes up where this one ended, asking for nothing.
    Online again(dir.path(), url);
    // Taken before any answer() is pumped, so the seed must come from the file the first session
    // left.
    std::optional<platform::IssuedSeed> seed = again.services.take_seed();
    ASSERT_TRUE(seed);
    taken.push_back(*seed);
    again.answer();
    const auto more = again.recorder.log_lines();
    lines.insert(lines.end(), more.begin(), more.end());
  }
  const auto [id, token] = stored_player(dir.path(), url);
  for (size_t i = 0; i < taken.size(); ++i) {
    const std::optional<server::Ticket> ticket =
        server::read_ticket(server->secrets().signing_key, taken[i].ticket);
    ASSERT_TRUE(ticket) << i;
    // The ticket's last number counts from 1 in the order of taking. The seed taken by the second
    // session must therefore carry 3, which shows that the oldest is handed out first and none is
    // skipped or repeated across the restart.
    EXPECT_EQ(*ticket, (server::Ticket{id, taken[i].seed, static_cast<long long>(i + 1)}));
  }
  // The server ranks a game played on one of them, for this player.
  server::testing::ApiClient api(server->port());
  // The game is played with the same seed and ticket that were handed out together; the log sent
  // below comes from that game.
  const BotGame game = play_bot_game(taken.back().seed, 100, 10, taken.back().ticket);
  EXPECT_EQ(api.submit(kBoard, token, game.score, rules::to_text(game.log)).status, 200);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find(token), std::string::npos) << line;
    for (const platform::IssuedSeed& seed : taken)
      EXPECT_EQ(line.find(seed.ticket), std::string::npos) << line;
  }
}

// Each case replaces the pool file of a player the server knows, then expects the next session to
// hand out a seed the server really signed.
TEST_F(OnlineGameServices, APoolThatIsNotThePlayersIsSetAsideOrLeftAndFreshSeedsAreAsked) {
  const std::string url = start_server();
  struct Case {
    const char* what;
    std::function<std::string(const std::string& id)> text;
    // True where the whole file is unusable, as broken JSON or "pools" of the wrong type. A file
    // of the right shape with a foreign or bad entry is not moved away.
    bool set_aside;
  };
  const std::string forged = std::string(86, 'A');
  const std::vector<Case> cases = {
      {"not JSON", [](auto&) { return "{\"pools\":"; }, true},
      {"pools that are no object", [](auto&) { return R"({"pools":[]})"; }, true},
      {"another player's pool",
       [&](auto&) {
         return json{{"pools",
                      {{url,
                        {{"player", std::string(32, 'a')},
                         {"seeds", {{{"seed", "0000000000000007"}, {"ticket", forged}}}}}}}}}
             .dump();
       },
       false},
      {"entries that are no seeds",
       [&](auto& id) {
         // Each entry has its own fault, such as a seed that is not hexadecimal, one of 17 digits,
         // or a seed given as a number. Were one of them accepted, its ticket would fail the
         // signature check further down.
         const json seeds = {{{"seed", "xyz"}, {"ticket", forged}},
                             {{"seed", "00000000000000007"}, {"ticket", forged}},
                             {{"seed", "0000000000000007"}, {"ticket", "has space"}},
                             {{"seed", "0000000000000007"}, {"ticket", ""}},
                             {{"seed", "0000000000000007"}, {"ticket", std::string(513, 'A')}},
                             {{"seed", 7}, {"ticket", forged}},
                             5};
         return json{{"pools", {{url, {{"player", id}, {"seeds", seeds}}}}}}.dump();
       },
       false},
  };
  for (const Case& c : cases) {
    TempDir own;
    {
      // Makes the player and its file; the block closes this session before the pool file is
      // overwritten, so it cannot write over the case's text.
      Online first(own.path(), url);
      first.sign_in();
    }
    const auto [id, token] = stored_player(own.path(), url);
    platform::FileStorage(own.path()).write(platform::IssuedSeedPool::kFileName, c.text(id));
    Online online(own.path(), url);
    // There is no sign_in() here: the player stored by the first session is enough for the service
    // to ask for fresh seeds during these rounds.
    online.answer();
    online.answer();
    std::optional<platform::IssuedSeed> seed = online.services.take_seed();
    ASSERT_TRUE(seed) << c.what;
    // Reading with the server's signing key is what tells a fresh seed from a planted one, since
    // the made-up ticket was never signed with it.
    const auto ticket = server::read_ticket(server->secrets().signing_key, seed->ticket);
    ASSERT_TRUE(ticket) << c.what;
    EXPECT_EQ(ticket->player_id, id) << c.what;
    EXPECT_EQ(ticket->seed, seed->seed) << c.what;
    EXPECT_EQ(std::filesystem::exists(own.path() / platform::IssuedSeedPool::kSetAsideName),
              c.set_aside)
        << c.what;
  }
}

TEST_F(OnlineGameServices, ATokenTheServerRefusesForSeedsDropsThePlayer) {
  const std::string url = start_server();
  // Has to be written before the service is made, which takes its player from this file. The token
  // was never issued by this server.
  platform::FileStorage(dir.path())
      .write(
          platform::OnlineGameServices::kFileName,
          json{{"players",
                {{url, {{"id", std::string(32, 'a')}, {"displayName", "Ann"}, {"token", "x.y"}}}}}}
              .dump());
  Online online(dir.path(), url);
  // Signed in on the strength of the file alone; the refusal only shows once the answers below
  // have been pumped.
  EXPECT_TRUE(online.services.is_signed_in());
  online.answer();
  online.answer();
  EXPECT_FALSE(online.services.is_signed_in());
  EXPECT_FALSE(online.services.take_seed());
  const auto& lines = online.recorder.log_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("no longer knows Ann"), std::string::npos) << lines.back();
  // The next sign-in makes a player the server knows, with seeds of their own.
  online.sign_in();
  EXPECT_TRUE(online.services.is_signed_in());
  EXPECT_TRUE(online.services.take_seed());
}

// Stored files rely on the pool's text: each server's pool by address, its
// player and its seeds as 16 hexadecimal digits with their tickets; the
// pools of other servers are kept as they are.
TEST(IssuedSeedPool, WritesTheFileAsStoredFilesHoldIt) {
  TempDir dir;
  Pool pool(dir.path());
  // The other server comes first and its keys are out of order on purpose. The text expected below
  // has them sorted, as the JSON library keeps object keys, so a rewrite may reorder a foreign
  // pool but not lose its unknown "note".
  pool.storage.write(platform::IssuedSeedPool::kFileName, R"({"pools":{
    "https://other.example":{"seeds":[],"player":"b","note":[1,"x"]},
    "http://127.0.0.1:9":{"player":"a","seeds":[
      {"seed":"0000000000000007","ticket":"First"},
      {"seed":"00000000000000ff","ticket":"T-2_"},
      {"seed":"0123456789abcdef","ticket":"Ab9"}]}}})");
  platform::IssuedSeedPool seeds = pool.open("a");
  const std::optional<platform::IssuedSeed> first = seeds.take();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->seed, 7u);
  EXPECT_EQ(first->ticket, "First");
  // Two seeds are left after the take, which is not yet few; an empty pool is, as the next test
  // checks.
  EXPECT_FALSE(seeds.few());
  // Compared as exact text, so indentation, key order and the zero-padded lower-case digits all
  // count: 255 must be written as 00000000000000ff.
  EXPECT_EQ(pool.file(), R"({
 "pools": {
  "http://127.0.0.1:9": {
   "player": "a",
   "seeds": [
    {
     "seed": "00000000000000ff",
     "ticket": "T-2_"
    },
    {
     "seed": "0123456789abcdef",
     "ticket": "Ab9"
    }
   ]
  },
  "https://other.example": {
   "note": [
    1,
    "x"
   ],
   "player": "b",
   "seeds": []
  }
 }
})");
  // Without a player the server's pool goes; the others stay.
  seeds.start_over("");
  // Two seeds were still in the pool before it was started over, so this shows they were dropped
  // from memory as well as from the file.
  EXPECT_FALSE(seeds.take());
  EXPECT_EQ(json::parse(pool.file()),
            json::parse(
                R"({"pools":{"https://other.example":{"seeds":[],"player":"b","note":[1,"x"]}}})"));
  EXPECT_TRUE(pool.recorder.log_lines().empty());
}

// An answer is taken whole or refused whole. In the mixed case the first seed is good, but the
// second has one digit instead of 16, so neither is kept.
TEST(IssuedSeedPool, TakesTheServersSeedsAllOrNone) {
  const json seed = {{"seed", "00000000000000ff"}, {"ticket", "T-2_"}};
  struct Case {
    const char* what;
    json answer;
    bool taken;
  };
  const std::vector<Case> cases = {
      {"two seeds", {{"seeds", {seed, {{"seed", "0000000000000001"}, {"ticket", "x"}}}}}, true},
      {"a seed and something else", {{"seeds", {seed, {{"seed", "1"}, {"ticket", "x"}}}}}, false},
      {"no seeds", {{"seeds", json::array()}}, false},
      {"seeds that are no list", {{"seeds", seed}}, false},
      {"no object", json::array({seed}), false},
  };
  for (const Case& c : cases) {
    // A folder for each case, so a file written by an accepted answer cannot be mistaken for one
    // left by a refused answer.
    TempDir dir;
    Pool pool(dir.path());
    platform::IssuedSeedPool seeds = pool.open("a");
    EXPECT_TRUE(seeds.few()) << c.what;
    EXPECT_EQ(seeds.add(c.answer), c.taken) << c.what;
    // Written only with the seeds in it.
    const bool written = std::filesystem::exists(dir.path() / platform::IssuedSeedPool::kFileName);
    EXPECT_EQ(written, c.taken) << c.what;
    if (written) {
      // Counted only when the file exists, because the helper parses it, and before the take
      // below, which would leave 1.
      EXPECT_EQ(stored_seeds(dir.path(), Pool::kUrl).size(), 2u) << c.what;
    }
    EXPECT_EQ(seeds.take().has_value(), c.taken) << c.what;
  }
}

}  // namespace
