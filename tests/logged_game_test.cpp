/*
 * Plays games through a Harness and checks that the log stored beside the save, replayed by
 * rules::replay, ends at the score and board the game holds. The relaunch tests carry the save and
 * log texts of a first Harness into the directory of a second before it launches, changed or
 * mismatched as a kill or a foreign log would leave them. The last test lets an Autoplayer play
 * long enough to bring in the tools and videos.
 */
#include "screen/logged_game.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/driver/autoplay.h"
#include "game_fixture.h"
#include "harness.h"
#include "rules/replay.h"

namespace {

void write_file(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p) << text;
}

rules::GameLog stored_log(Harness& h) {
  const rules::ParsedLog parsed =
      rules::parse_log(file_text(h.dir() / screen::LoggedGame::kFileName));
  EXPECT_TRUE(parsed.log) << parsed.error;
  // An unreadable log fails the test but yields an empty one, so callers never dereference a
  // missing value.
  return parsed.log.value_or(rules::GameLog{});
}

// The tutorial's three shots and a few of the player's own, to a turn end.
void play_a_while(Harness& h) {
  h.launch_to_game();
  for (const char* lane : {"btn_lane2", "btn_lane2", "btn_lane4", "btn_lane3"}) {
    h.tap(lane);
    h.advance(4);
  }
  // Lanes 1 to 5 in turn, twice, then 1 and 2, each with 4 seconds for the turn to end.
  for (int i = 0; i < 12; ++i) {
    h.tap("btn_lane" + std::to_string(i % 5 + 1));
    h.advance(4);
  }
}

void expect_log_leads_to_game(Harness& h) {
  const rules::Replay r = rules::replay(stored_log(h));
  ASSERT_TRUE(r.legal) << r.error;
  const data::Globals& g = h.g();
  EXPECT_EQ(r.score, g.score);
  // Without this, an empty log beside an empty game would match and prove nothing.
  EXPECT_GT(g.score, 0);
  for (int lane = 1; lane <= 5; ++lane)
    for (int row = 1; row <= 7; ++row)
      EXPECT_EQ(data::block_at(r.board, lane, row), data::block_at(g.LanesArray, lane, row))
          << "lane " << lane << " row " << row;
}

Harness::Options drawing() {
  Harness::Options o;
  o.game_draws = true;
  return o;
}

TEST(LoggedGame, AGameFromItsStartReplaysToItsSave) {
  Harness h(drawing());
  play_a_while(h);
  expect_log_leads_to_game(h);
  const rules::GameLog log = stored_log(h);
  EXPECT_NE(log.seed, 0u);
  EXPECT_EQ(log.events.front().kind, rules::Event::Kind::Tutorial);
}

TEST(LoggedGame, ARelaunchPicksTheLogUpAndDrawsOn) {
  Harness first(drawing());
  play_a_while(first);
  const std::string save = file_text(first.save_path());
  const rules::GameLog before = stored_log(first);

  Harness again(drawing());
  // Both files must be in place before the launch, which reads them.
  again.write_save(save);
  write_file(again.dir() / screen::LoggedGame::kFileName, rules::to_text(before));
  again.launch_to_game();
  for (int i = 0; i < 6; ++i) {
    again.tap("btn_lane" + std::to_string(i % 5 + 1));
    again.advance(4);
  }
  const rules::GameLog after = stored_log(again);
  EXPECT_EQ(after.seed, before.seed);
  // Asserted before the comparison, since this form of std::equal reads as many events from the
  // new log as the old one holds.
  ASSERT_GT(after.events.size(), before.events.size());
  EXPECT_TRUE(std::equal(before.events.begin(), before.events.end(), after.events.begin()));
  expect_log_leads_to_game(again);
}

// A file replaced by renaming another over it gets a different inode, while one appended to keeps
// its own. Gives 0 when stat fails.
ino_t inode_of(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

bool said(const std::vector<std::string>& lines, const std::string& words) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.find(words) != std::string::npos;
  });
}

TEST(LoggedGame, ATurnAppendsItsChoicesToTheFileItFound) {
  Harness h(drawing());
  play_a_while(h);
  const auto path = h.dir() / screen::LoggedGame::kFileName;
  const std::string before = file_text(path);
  const ino_t inode = inode_of(path);
  const std::size_t events = stored_log(h).events.size();
  h.tap("btn_lane3");
  h.advance(4);
  const std::string after = file_text(path);
  EXPECT_EQ(inode_of(path), inode) << "the log was replaced, not appended to";
  ASSERT_GT(after.size(), before.size());
  EXPECT_EQ(after.substr(0, before.size()), before);
  const rules::GameLog log = stored_log(h);
  // One shot makes one event, and the bytes added must be exactly that event's line.
  ASSERT_EQ(log.events.size(), events + 1);
  EXPECT_EQ(after.substr(before.size()), rules::event_line(log.events.back()));
}

// What a kill can leave: the last line of an append cut short, or a log
// whose append landed while the save after it did not. Either is picked up
// where the log leads, and the game logs on from there.
TEST(LoggedGame, AKilledAppendOrSaveIsPickedUpWhereTheLogLeads) {
  Harness first(drawing());
  play_a_while(first);
  // The save is taken before and after one more shot, so the older save can be paired with the
  // newer log in the third case.
  const std::string save_before = file_text(first.save_path());
  first.tap("btn_lane1");
  first.advance(4);
  const std::string save_after = file_text(first.save_path());
  const std::string log_after = file_text(first.dir() / screen::LoggedGame::kFileName);
  const data::Globals reached = first.g();

  struct Case {
    const char* name;
    std::string save;
    std::string log;
    bool torn;
  };
  // The torn cases add a fragment to a complete log, so dropping it loses no event. All three must
  // come up at the same score and board, the one reached after the extra shot.
  const Case cases[] = {
      {"a torn last line", save_after, log_after + "[\"sho", true},
      {"a torn line alone", save_after, log_after + "[", true},
      {"a log one step ahead of the save", save_before, log_after, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness again(drawing());
    again.write_save(c.save);
    const auto log_path = again.dir() / screen::LoggedGame::kFileName;
    write_file(log_path, c.log);
    again.launch_to_game();
    EXPECT_EQ(again.g().score, reached.score);
    for (int lane = 1; lane <= 5; ++lane)
      for (int row = 1; row <= 7; ++row)
        EXPECT_EQ(data::block_at(again.g().LanesArray, lane, row),
                  data::block_at(reached.LanesArray, lane, row));
    const std::vector<std::string> lines = again.recorder().take_log();
    EXPECT_EQ(said(lines, "ends in a line cut short"), c.torn);
    EXPECT_FALSE(said(lines, "No game log leads to the saved game"));
    again.tap("btn_lane2");
    again.advance(4);
    // One event more than the first game's: the fragment is not counted and has not spoiled the
    // line appended after it.
    EXPECT_EQ(stored_log(again).events.size(), stored_log(first).events.size() + 1);
    expect_log_leads_to_game(again);
  }
}

// A restart writes its new log, then its first save: a kill between leaves
// the old game's save beside a log with nothing played. The new game it
// began is what the player chose, with the balance it began with.
TEST(LoggedGame, ARestartWhoseFirstSaveAKillCutShortStartsItsNewGame) {
  Harness first(drawing());
  play_a_while(first);
  const std::string old_save = file_text(first.save_path());
  // Only the seed and balance are set and there are no events, as in a log just begun.
  rules::GameLog fresh;
  fresh.seed = 0x1234;
  fresh.balance = first.g().myDiamonds;

  Harness again(drawing());
  again.write_save(old_save);
  write_file(again.dir() / screen::LoggedGame::kFileName, rules::to_text(fresh));
  again.launch_to_game();
  const std::vector<std::string> lines = again.recorder().take_log();
  EXPECT_FALSE(said(lines, "No game log leads to the saved game"));
  EXPECT_EQ(again.g().score, 0);
  EXPECT_TRUE(data::no_blocks(again.g().LanesArray));
  EXPECT_EQ(again.g().myDiamonds, fresh.balance);
  // The best score outlives the game: it comes from the old save, as the fresh log was given none.
  EXPECT_EQ(again.g().bestScore, first.g().bestScore);
  // The tutorial's lanes, whether or not it runs, then some of the player's own.
  for (const char* lane : {"btn_lane2", "btn_lane2", "btn_lane4", "btn_lane3", "btn_lane1",
                           "btn_lane5", "btn_lane1", "btn_lane2", "btn_lane3", "btn_lane4"}) {
    again.tap(lane);
    again.advance(4);
  }
  EXPECT_EQ(stored_log(again).seed, fresh.seed);
  expect_log_leads_to_game(again);
}

TEST(LoggedGame, ALogThatDoesNotLeadToTheSaveIsDroppedUntilANewGame) {
  Harness first(drawing());
  play_a_while(first);
  const std::string save = file_text(first.save_path());
  rules::GameLog forged = stored_log(first);
  forged.seed ^= 1;  // the same choices on other blocks: not the saved game

  Harness again(drawing());
  again.write_save(save);
  const auto log_path = again.dir() / screen::LoggedGame::kFileName;
  write_file(log_path, rules::to_text(forged));
  again.launch_to_game();
  again.tap("btn_lane1");
  again.advance(4);
  EXPECT_EQ(file_text(log_path), rules::to_text(forged)) << "an unlogged game leaves the file be";
  bool named = false;
  for (const std::string& line : again.recorder().take_log())
    named = named || line.find("No game log leads to the saved game") != std::string::npos;
  EXPECT_TRUE(named);

  // A restart through the menu is what brings logging back: the file then holds a new seed and a
  // log that replays.
  again.tap("btn_menu");
  again.advance(0.5);
  again.tap("btn_restart1");
  again.advance(0.5);
  again.tap("btn_restart_yes");
  again.advance(12);
  const rules::GameLog fresh = stored_log(again);
  EXPECT_NE(fresh.seed, forged.seed);
  EXPECT_TRUE(rules::replay(fresh).legal);
}

TEST(LoggedGame, AutoplayedGamesWithToolsVideosAndGiftsReplayToTheirSaves) {
  Harness h(drawing());
  h.launch_to_game();
  app::Autoplayer player(
      h.app(), 11,
      app::AutoplayServices{&h.ads(), &h.game_services(), &h.calendar(), &h.recorder(), nullptr});
  // Only whether the log is the game counts here; the caps are the server's.
  const rules::ReplayLimits trusting = rules::ReplayLimits::trusting();
  // Collected after each chunk, because a restart begins a new log and the kinds used in earlier
  // games would be lost with the old one.
  std::set<rules::Event::Kind> seen;
  // 12 chunks of 80 make 960 turns, with the log checked after each, so a failure narrows down to
  // 80 turns.
  for (int chunk = 0; chunk < 12; ++chunk) {
    SCOPED_TRACE("after " + std::to_string((chunk + 1) * 80) + " turns");
    player.play_turns(80);
    h.advance(5);  // past any turn under way, to its save
    const rules::GameLog log = stored_log(h);
    for (const rules::Event& e : log.events) seen.insert(e.kind);
    const rules::Replay r = rules::replay(log, trusting);
    ASSERT_TRUE(r.legal) << r.error;
    ASSERT_EQ(r.score, h.g().score);
    for (int lane = 1; lane <= 5; ++lane)
      for (int row = 1; row <= 7; ++row)
        ASSERT_EQ(data::block_at(r.board, lane, row), data::block_at(h.g().LanesArray, lane, row));
  }
  using K = rules::Event::Kind;
  // Guards the test itself: if the games had never used one of these, the replays above would have
  // said nothing about it.
  for (K kind : {K::Tutorial, K::Shoot, K::Smash, K::Swap, K::Undo, K::Popup, K::PlayAd, K::Video})
    EXPECT_TRUE(seen.count(kind)) << "the games played no " << rules::event_line({kind});
}

}  // namespace
