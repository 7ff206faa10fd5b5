// What the game keeps is always a state its rules reach: saves at rest
// points, relaunches that pick up where the rules left off, restarts that
// carry nothing over, and a damaged log that stops nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/globals.h"
#include "game_fixture.h"
#include "rules/draws.h"
#include "rules/game.h"
#include "screen/logged_game.h"

namespace {

using nlohmann::json;

json saved(Harness& h) {
  return json::parse(file_text(h.save_path()));
}

int saved_cell(const json& save, int lane, int row) {
  return save["LanesArray"][lane][row][2].get<int>();
}

// Launches a second game on the first one's files, as after a kill.
void relaunch_on(Harness& again, Harness& killed, int first_next = 0) {
  again.write_save(file_text(killed.save_path()));
  const auto log = killed.dir() / screen::LoggedGame::kFileName;
  if (std::filesystem::exists(log))
    std::filesystem::copy_file(log, again.dir() / screen::LoggedGame::kFileName);
  again.random().clear();
  again.random().queue(first_next);
  again.launch();
  again.advance(9.5);
  ASSERT_EQ(again.app().screen_name(), "Scn_Home");
}

// Lane 1 holds 4A over 2A: a 2A shot into it merges twice, 0.30 s and
// 0.76 s after the tap.
SaveSpec two_step_chain() {
  SaveSpec s;
  s.board[0][0] = 3;
  s.board[0][1] = 2;
  return s;
}

TEST(Authority, AVideoRewardMidChainSavesTheLastRestPointWithTheReward) {
  Harness h;
  start_game(h, two_step_chain());
  h.ads().complete_load();
  h.tap("btn_lane1");
  h.advance(0.05);
  h.tap("btn_playAd");
  h.advance(0.30);  // the first merge is made, the second not yet
  ASSERT_NE(cell(h, 1, 2), 2);
  h.cmd("ad reward");
  const json mid = saved(h);
  EXPECT_EQ(mid["myDiamonds"], 100);
  EXPECT_EQ(saved_cell(mid, 1, 1), 3) << "the board before the shot, never a half-merged one";
  EXPECT_EQ(saved_cell(mid, 1, 2), 2);
  EXPECT_EQ(saved_cell(mid, 1, 3), 0);
  EXPECT_EQ(mid["score"], 1);

  Harness again;
  relaunch_on(again, h);
  EXPECT_EQ(cell(again, 1, 1), 3);
  EXPECT_EQ(cell(again, 1, 2), 2);
  EXPECT_EQ(again.g().myDiamonds, 100);

  h.advance(3);
  EXPECT_EQ(cell(h, 1, 1), 4) << "the chain itself goes on to its end";
  EXPECT_EQ(h.g().myDiamonds, 100);
}

TEST(Authority, ARewardDuringASmashSavesTheBlockWithItsPriceUntaken) {
  Harness h;
  SaveSpec save;
  save.board[0][0] = 5;
  save.diamonds = 1000;
  start_game(h, save);
  h.ads().complete_load();
  h.tap("btn_hammer");
  h.tap("btn_1_1");
  h.advance(0.1);
  h.tap("btn_playAd");
  h.advance(2.3);  // past the strike: the block is gone and its price taken
  ASSERT_EQ(cell(h, 1, 1), 0);
  h.cmd("ad reward");
  const json mid = saved(h);
  EXPECT_EQ(saved_cell(mid, 1, 1), 5);
  EXPECT_EQ(mid["myDiamonds"], 1100) << "no free hammer, no lost reward";

  Harness again;
  relaunch_on(again, h);
  EXPECT_EQ(cell(again, 1, 1), 5);
  EXPECT_EQ(again.g().myDiamonds, 1100);

  h.cmd("ad close");
  h.advance(5);
  EXPECT_EQ(h.g().myDiamonds, 1000 - 321 + 100);
  EXPECT_EQ(saved(h)["myDiamonds"], 779);
}

// A 64A into the last free cell merges nothing; the next block, 32A, fits no
// bottom block: the turn end blocks the board.
constexpr int kDraw64A = 5;
constexpr int kDraw32A = 4;

void block_the_board(Harness& h) {
  SaveSpec s;
  s.board = almost_full_board();
  s.score = 1234;
  start_game(h, s, kDraw64A);
  h.random().queue(kDraw32A);
  h.tap("btn_lane5");
  h.advance(0.15);
  ASSERT_TRUE(h.shown("Node_GameOver1"));
}

TEST(Authority, ARelaunchDuringTheContinueOfferOpensItAgain) {
  Harness h;
  block_the_board(h);
  EXPECT_EQ(saved(h)["gameover"], 0) << "the turn end saves before its game-over test";

  Harness again;
  relaunch_on(again, h, kDraw32A);
  again.tap("Button_start");
  again.advance(0.5);
  EXPECT_EQ(again.g().gameover, 1);
  EXPECT_TRUE(again.shown("Node_GameOver1"));
  EXPECT_FALSE(lanes_enabled(again));
  again.tap("Button_continue");
  again.advance(2);
  EXPECT_EQ(again.g().gameover, 0);
  EXPECT_TRUE(lanes_enabled(again));
}

TEST(Authority, PlayAgainSavesAGameThatIsNotOver) {
  Harness h;
  block_the_board(h);
  h.tap("Button_no");
  h.tap("btn_restart");
  const json after = saved(h);
  EXPECT_EQ(after["gameover"], 0);
  EXPECT_EQ(after["score"], 0);
}

TEST(Authority, TheTutorialStartsOnlyForAGameNotBegun) {
  struct Case {
    const char* what;
    SaveSpec save;
    int training;
  };
  SaveSpec fresh;
  fresh.score = 0;
  SaveSpec blocks_at_zero = fresh;
  blocks_at_zero.board[1][0] = 4;
  const Case cases[] = {{"an empty board at score 0", fresh, 1},
                        {"blocks at score 0", blocks_at_zero, 0},
                        {"a score", SaveSpec{}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    start_game(h, c.save);
    EXPECT_EQ(h.app().screen_fields()["training_mode"], c.training);
    EXPECT_EQ(home(h).game.tutorial(), c.training == 1);
  }
}

TEST(Authority, AGameLogThatCannotBeReadStopsNothing) {
  for (const char* header : {R"({"blockrise_log":"1","seed":"0000000000000007"})",
                             R"({"blockrise_log":null})", "\xff\xfe not a log"}) {
    SCOPED_TRACE(header);
    Harness h;
    SaveSpec save;
    save.board[0][0] = 2;
    h.write_save(save.text());
    { std::ofstream(h.dir() / screen::LoggedGame::kFileName) << header << "\n[\"shoot\",1]\n"; }
    h.launch();
    h.advance(9.5);
    ASSERT_EQ(h.app().screen_name(), "Scn_Home");
    bool told = false;
    for (const std::string& line : h.recorder().take_log())
      told = told || line.find("cannot be read") != std::string::npos;
    EXPECT_TRUE(told);
    h.tap("Button_start");
    h.advance(0.5);
    h.tap("btn_lane2");
    h.advance(1);
    EXPECT_NE(cell(h, 2, 1), 0) << "the game plays on";
  }
}

// The model alone: a restart in the middle of a chain leaves the new game
// nothing of the old one's combo, and a turn end's dues are done by the
// next intent when the views have not done them yet.
TEST(Authority, ARestartMidChainCarriesNoComboAndDuesAreDoneBeforeTheNextIntent) {
  data::Globals g;
  rules::Draws unused(0);
  rules::Game game(g, unused);
  game.new_game({9, 0, "", {}}, true);
  data::block_at(g.LanesArray, 1, 1) = 3;
  data::block_at(g.LanesArray, 1, 2) = 2;
  game.begin();
  g.comboCounter = 5;
  game.shoot(1);
  game.land();
  game.checkAdjacents();
  ASSERT_NE(game.phase(), rules::Phase::Idle);
  game.new_game({10, 0, "", {}}, true);
  EXPECT_EQ(g.comboCounter, 0);
  EXPECT_TRUE(g.FocusLaneRow.empty());
  game.begin();
  game.shoot(3);
  game.settle();
  EXPECT_EQ(g.myDiamonds, 0) << "the first turn end of a new game pays no old combo";

  // An advert break is offered only after its hundred turn ends, counted by the game.
  EXPECT_TRUE(game.may_advert_break());
  game.set_adBreakCounter(99);
  game.shoot(4);
  game.land();
  game.checkAdjacents();
  game.finish_cycle();
  EXPECT_TRUE(game.may_advert_break()) << "the count is the turn end's due, not yet done";
  game.advert_break();
  EXPECT_TRUE(game.waits_for_video(rules::VideoFor::AdBreak));
  EXPECT_EQ(game.adBreakCounter(), 0);
}

}  // namespace

namespace {

TEST(Authority, AGameFromTheServersSeedCarriesItsTicketAndOthersAreToldOnceTheyAreNotRanked) {
  Harness::Options drawing;
  drawing.game_draws = true;
  {
    Harness h(drawing);
    h.game_services().issue_seed({0x1234abcd, "ticket-of-the-server"});
    h.launch_to_game();
    const rules::ParsedLog parsed =
        rules::parse_log(file_text(h.dir() / screen::LoggedGame::kFileName));
    ASSERT_TRUE(parsed.log) << parsed.error;
    EXPECT_EQ(parsed.log->seed, 0x1234abcdu);
    EXPECT_EQ(parsed.log->ticket, "ticket-of-the-server");
    EXPECT_TRUE(h.app().leaderboard_note().empty());
  }
  Harness h(drawing);
  h.game_services().set_ranks_issued_seeds_only(true);
  h.launch_to_game();
  EXPECT_NE(h.app().leaderboard_note().find("not ranked"), std::string::npos);
  EXPECT_TRUE(h.app().leaderboard_note().empty()) << "once a game";
}

}  // namespace
