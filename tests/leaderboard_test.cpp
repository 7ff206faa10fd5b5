/*
 * Checks how scores reach the leaderboard and what the player sees of it. The first tests press
 * buttons in a Harness with scripted game services: a call is recorded, and its outcome comes only
 * when a "gs ..." command gives it. The next ones drive LocalGameServices through Local, which
 * collects its reports until run_posted, with the list kept in leaderboard.json inside a temporary
 * directory. The last two put the local list over the running app and run the game with no game
 * services at all.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game_fixture.h"
#include "platform/absent.h"
#include "platform/local_game_services.h"
#include "platform/scripted.h"
#include "shell/leaderboard_overlay.h"
#include "temp_dir.h"

namespace {

using nlohmann::json;

constexpr const char* kBoard = "leaderboard-placeholder";

// Reading the state also empties its list of calls, so each read shows only those made since the
// last one. A bare h.state() in the tests below is there to drop the earlier calls.
json calls(Harness& h) {
  return h.state()["calls"];
}

// A board that the next shot into lane 2 blocks when the draw after it is a 4A.
SaveSpec one_shot_from_game_over() {
  SaveSpec s;
  // The value steps by 1 along a lane and by 3 from lane to lane, both modulo 4, so no two
  // touching cells match: lane 1 begins 4, 5, 6, 7 and lane 2 begins 7, 4, 5, 6.
  for (int lane = 1; lane <= 5; ++lane)
    for (int row = 1; row <= 7; ++row) s.board[lane - 1][row - 1] = 4 + (lane * 3 + row) % 4;
  s.board[1][6] = 0;
  s.score = 75;
  return s;
}

void game_over(Harness& h) {
  h.random().queue(1);  // the next block after the shot: 4A
  h.tap("btn_lane2");
  h.advance(0.5);
  ASSERT_EQ(h.g().gameover, 1);
}

TEST(Leaderboard, AFirstPressWhileSignedOutSignsInSubmitsAndOpensTheLeaderboard) {
  Harness h;
  start_game(h, {});
  h.tap("btn_ranking");
  json s = h.state();
  EXPECT_EQ(s["sounds"], json::array({"click"}));
  EXPECT_EQ(s["calls"], json::array({"gs.initialise true false false \"\"", "gs.subscribe",
                                     "gs.is_signed_in", "gs.sign_in"}));
  // Each step waits for the one before: the score is sent only once the sign-in succeeds, and the
  // list opens only once the submission does.
  h.cmd("gs signin ok");
  EXPECT_EQ(calls(h), json::array({"gs.submit_score leaderboard-placeholder 1"}));
  h.cmd("gs submit ok");
  s = h.state();
  EXPECT_EQ(s["calls"], json::array({"gs.show_leaderboard leaderboard-placeholder"}));
  EXPECT_EQ(s["fields"]["scoresubmitted_invisible"], 1);
}

TEST(Leaderboard, APressWhileSignedInSubmitsAndOpensUnlessTheSummaryShows) {
  for (const bool summary : {false, true}) {
    SCOPED_TRACE(summary ? "summary showing" : "no summary");
    Harness h;
    start_game(h, {});
    h.game_services().set_signed_in(true);
    h.tap("btn_ranking");
    json s = h.state();
    EXPECT_EQ(s["calls"],
              json::array({"gs.initialise true false false \"\"", "gs.subscribe", "gs.is_signed_in",
                           "gs.submit_score leaderboard-placeholder 1"}));
    EXPECT_EQ(s["fields"]["scoresubmitted_invisible"], 0);
    // The summary is shown after the score was sent, so what counts is whether it is visible when
    // the result arrives, not at the press.
    h.app().scene().lookup("Node_GameOver2").node->visible = summary;
    h.cmd("gs submit ok");
    s = h.state();
    EXPECT_EQ(s["calls"], summary ? json::array()
                                  : json::array({"gs.show_leaderboard leaderboard-placeholder"}));
    EXPECT_EQ(s["fields"]["scoresubmitted_invisible"], summary ? 0 : 1);
  }
}

TEST(Leaderboard, OnlyTheFirstPressSubscribesAndEachReportComesOnce) {
  Harness h;
  start_game(h, {});
  h.game_services().set_signed_in(true);
  h.tap("btn_ranking");
  h.tap("btn_ranking");
  const json c = calls(h);
  EXPECT_EQ(std::count(c.begin(), c.end(), json("gs.subscribe")), 1);
  // Two results come in for two presses, but the list opens once: the first leaves
  // scoresubmitted_invisible at 1, the value a silent submission has.
  h.cmd("gs submit ok");
  h.cmd("gs submit ok");
  EXPECT_EQ(calls(h), json::array({"gs.show_leaderboard leaderboard-placeholder"}));
}

TEST(Leaderboard, TheScreenStartSubmitsSilentlyOnlyWhenSignedIn) {
  for (const bool signed_in : {false, true}) {
    SCOPED_TRACE(signed_in ? "signed in" : "signed out");
    Harness h;
    h.game_services().set_signed_in(signed_in);
    SaveSpec save;
    save.score = 33;
    h.write_save(save.text());
    h.launch_to_game();
    json s = h.state();
    json expected = json::array({"gs.initialise true false false \"\"", "gs.is_signed_in"});
    if (signed_in) expected.push_back("gs.submit_score leaderboard-placeholder 33");
    // The start may record other calls too; only those beginning with "gs." are compared, in their
    // order.
    json seen = json::array();
    for (const json& c : s["calls"])
      if (c.get<std::string>().rfind("gs.", 0) == 0) seen.push_back(c);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(s["fields"]["scoresubmitted_invisible"], signed_in ? 1 : 0);
  }
}

TEST(Leaderboard, AGameOverWhileSignedInSubmitsSilently) {
  for (const bool pressed_before : {false, true}) {
    SCOPED_TRACE(pressed_before ? "after a ranking press" : "no ranking press");
    Harness h;
    start_game(h, one_shot_from_game_over(), 0);
    h.game_services().set_signed_in(true);
    // The press sets up the listener and ends with the field at 1, so the game over is tried both
    // with and without a subscription made earlier.
    if (pressed_before) {
      h.tap("btn_ranking");
      h.cmd("gs submit ok");
    }
    h.state();
    game_over(h);
    const json c = calls(h);
    EXPECT_NE(std::find(c.begin(), c.end(), json("gs.submit_score leaderboard-placeholder 75")),
              c.end());
    EXPECT_EQ(h.state()["fields"]["scoresubmitted_invisible"], 1);
    h.cmd("gs submit ok");
    EXPECT_EQ(calls(h), json::array());
  }
}

TEST(Leaderboard, AFailedSubmissionOpensTheLeaderboardSilentOrNot) {
  Harness h;
  start_game(h, {});
  h.game_services().set_signed_in(true);
  h.tap("btn_ranking");
  h.state();
  // A failure opens the list where a success might not: the second one follows a silent
  // submission, which on success would open nothing.
  h.cmd("gs submit fail");
  EXPECT_EQ(calls(h), json::array({"gs.show_leaderboard leaderboard-placeholder"}));
  h.tap("btn_menu");  // a silent submission
  h.state();
  h.cmd("gs submit fail");
  EXPECT_EQ(calls(h), json::array({"gs.show_leaderboard leaderboard-placeholder"}));
}

TEST(Leaderboard, AFailedSignInShowsNothing) {
  Harness h;
  start_game(h, {});
  h.tap("btn_ranking");
  h.state();
  h.cmd("gs signin fail");
  EXPECT_EQ(calls(h), json::array());
}

TEST(Leaderboard, AProfileThatIsNotTheExpectedObjectFailsTheSignInQuietly) {
  // In turn: no JSON, an array that merely holds the key names, an object without a token, a token
  // that is a number, and an object cut off before its closing brace.
  const char* profiles[] = {
      "not json at all",
      "[\"displayName\", \"email\", \"token\", \"id\"]",
      R"({"displayName":"Ann","email":"a@example.com","id":"7"})",
      R"({"displayName":"Ann","email":"a@example.com","token":42,"id":"7"})",
      R"({"displayName":"Ann","email":"a@example.com","token":"SECRET-9","id":"7")",
  };
  for (const char* profile : profiles) {
    SCOPED_TRACE(profile);
    Harness h;
    start_game(h, {});
    h.game_services().profile = profile;
    h.tap("btn_ranking");
    h.state();
    h.cmd("gs signin ok");
    const json s = h.state();
    EXPECT_EQ(s["calls"], json::array());
    ASSERT_EQ(s["log"].size(), 1u);
    // The last profile holds SECRET-9, so a log line quoting the text it could not parse would
    // fail here.
    EXPECT_EQ(s["log"][0].get<std::string>().find("SECRET"), std::string::npos);
  }
}

TEST(Leaderboard, TheProfileIsNeitherKeptNorShownNorLogged) {
  Harness h;
  start_game(h, {});
  h.game_services().profile =
      R"({"displayName":"Ann Example","email":"ann@example.com","token":"SECRET-TOKEN-42","id":"u-77"})";
  h.tap("btn_ranking");
  h.cmd("gs signin ok");
  h.cmd("gs submit ok");
  // Taken once at the end, so the dump holds the calls and log lines of the whole sign-in and
  // submission.
  const std::string everything = h.state().dump();
  for (const char* secret : {"SECRET-TOKEN-42", "ann@example.com", "Ann Example", "u-77"})
    EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
  const std::string draw = [&] {
    std::string all;
    for (const scene::DrawItem& d : h.app().draw()) all += d.text + "\n";
    return all;
  }();
  EXPECT_EQ(draw.find("SECRET-TOKEN-42"), std::string::npos);
}

TEST(Leaderboard, ItsOwnPanelClosesWithItsBackButton) {
  Harness h;
  start_game(h, {});
  h.app().scene().lookup("Node_leaderboard").node->visible = true;
  h.tap("btn_leaderboard_back");
  EXPECT_FALSE(h.shown("Node_leaderboard"));
  EXPECT_EQ(h.state()["sounds"], json::array({"click"}));
}

// --- the local game services ---

// Records reports; the local service hands them over through `post`.
struct Listener : platform::GameServicesListener {
  std::vector<std::string> seen;
  void on_sign_in_succeeded(const std::string& profile) override {
    seen.push_back("signed in " + profile);
  }
  void on_sign_in_failed(int) override { seen.push_back("sign-in failed"); }
  void on_score_submitted(const std::string& id) override { seen.push_back("submitted " + id); }
  void on_score_submit_failed(const std::string& id) override {
    seen.push_back("submit failed " + id);
  }
};

struct RecordingView : platform::LeaderboardView {
  std::vector<platform::ScoreEntry> shown;
  std::string player;
  int times = 0;
  void show_scores(const std::vector<platform::ScoreEntry>& ranked,
                   const std::string& me) override {
    shown = ranked;
    player = me;
    ++times;
  }
};

// A LocalGameServices with all it needs, over one directory; two of them over the same directory,
// one after the other, stand for two starts of the app. The members are built in the order
// declared, so recorder, storage and log must stay above services. The lambda given to attach
// keeps this, so a Local must not be copied or moved.
struct Local {
  explicit Local(const std::filesystem::path& dir, std::string player = "me")
      : storage(dir), log(recorder, false), services(storage, log, std::move(player)) {
    services.attach(&view,
                    [this](std::function<void()> report) { posted.push_back(std::move(report)); });
    services.subscribe(&listener);
  }
  void run_posted() {
    // The queue is moved out before it runs: a report that posts another then adds to the emptied
    // vector, not the one being walked, and waits for the next call.
    auto now = std::move(posted);
    posted.clear();
    for (auto& r : now) r();
  }
  platform::Recorder recorder;
  platform::FileStorage storage;
  platform::ScriptedLog log;
  platform::LocalGameServices services;
  RecordingView view;
  Listener listener;
  std::vector<std::function<void()>> posted;
};

std::string read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

TEST(LocalGameServices, TheLocalPlayerSignsInAndResultsArriveOnlyThroughThePost) {
  TempDir dir;
  Local local(dir.path());
  EXPECT_FALSE(local.services.is_signed_in());
  // Sent before the sign-in, so this one fails; the same call further down succeeds.
  local.services.submit_score(kBoard, 10);
  local.services.subscribe(&local.listener);  // no second delivery
  local.services.sign_in();
  EXPECT_TRUE(local.listener.seen.empty());
  local.run_posted();
  ASSERT_EQ(local.listener.seen.size(), 2u);
  EXPECT_EQ(local.listener.seen[0], std::string("submit failed ") + kBoard);
  const json profile = json::parse(local.listener.seen[1].substr(std::string("signed in ").size()));
  EXPECT_EQ(profile["displayName"], "me");
  for (const char* key : {"displayName", "email", "token", "id"})
    EXPECT_TRUE(profile[key].is_string()) << key;
  local.services.submit_score(kBoard, 10);
  local.run_posted();
  EXPECT_EQ(local.listener.seen.back(), std::string("submitted ") + kBoard);
  // The sign-in lasts: a later start finds the player signed in.
  Local again(dir.path());
  EXPECT_TRUE(again.services.is_signed_in());
}

TEST(LocalGameServices, EachPlayerKeepsTheirBestInATop100) {
  TempDir dir;
  json entries = json::array();
  // p0 has 1000, p1 990, and so on down to p99 with 10. A 995 therefore lands second, at index 1,
  // and pushes p99 out, leaving p98 with 20 last.
  for (int i = 0; i < 100; ++i)
    entries.push_back({{"player", "p" + std::to_string(i)}, {"score", 1000 - 10 * i}});
  write(dir.path() / "leaderboard.json",
        json{{"signedIn", true}, {"leaderboards", {{kBoard, entries}}}}.dump());
  {
    Local local(dir.path());
    local.services.submit_score(kBoard, 5);  // below the hundredth
    EXPECT_EQ(local.services.scores(kBoard).size(), 100u);
    EXPECT_EQ(local.services.scores(kBoard).back().player, "p99");
    local.services.submit_score(kBoard, 995);
    local.services.submit_score(kBoard, 500);  // not their best
    const auto& top = local.services.scores(kBoard);
    ASSERT_EQ(top.size(), 100u);
    EXPECT_EQ(top[1], (platform::ScoreEntry{"me", 995}));
    EXPECT_EQ(top.back().player, "p98");
    local.run_posted();
    // All three count as submitted, though the 5 and the 500 changed nothing in the list.
    EXPECT_EQ(local.listener.seen, std::vector<std::string>(3, std::string("submitted ") + kBoard));
  }
  // The first Local is gone by now, so this list and the signed-in state come from the file.
  Local other(dir.path(), "you");
  other.services.submit_score(kBoard, 995);  // a tie ranks below who got there first
  const auto& top = other.services.scores(kBoard);
  EXPECT_EQ(top[1].player, "me");
  EXPECT_EQ(top[2], (platform::ScoreEntry{"you", 995}));
  other.services.show_leaderboard(kBoard);
  EXPECT_EQ(other.view.times, 1);
  EXPECT_EQ(other.view.player, "you");
  EXPECT_EQ(other.view.shown, top);
  EXPECT_TRUE(other.recorder.log_lines().empty());
}

TEST(LocalGameServices, ADamagedFileIsSetAsideWithOneLogLineAndANewOneStarted) {
  // Each text breaks one rule: it is cut short, is an array, lacks signedIn, has an array for the
  // leaderboards or an object for one board, or has an entry with an empty player, a negative
  // score or a fractional one.
  const char* damaged[] = {
      "{\"signedIn\": true, \"leaderboards\": {",
      "[1, 2, 3]",
      R"({"leaderboards": {}})",
      R"({"signedIn": true, "leaderboards": []})",
      R"({"signedIn": true, "leaderboards": {"b": {"player": "x"}}})",
      R"({"signedIn": true, "leaderboards": {"b": [{"player": "", "score": 4}]}})",
      R"({"signedIn": true, "leaderboards": {"b": [{"player": "x", "score": -4}]}})",
      R"({"signedIn": true, "leaderboards": {"b": [{"player": "x", "score": 1.5}]}})",
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    TempDir dir;
    write(dir.path() / "leaderboard.json", text);
    Local local(dir.path());
    ASSERT_EQ(local.recorder.log_lines().size(), 1u);
    EXPECT_NE(local.recorder.log_lines()[0].find("set aside as leaderboard.damaged.json"),
              std::string::npos);
    EXPECT_EQ(read(dir.path() / "leaderboard.damaged.json"), text);
    EXPECT_FALSE(local.services.is_signed_in());
    EXPECT_TRUE(local.services.scores("b").empty());
    local.services.sign_in();
    local.services.submit_score(kBoard, 12);
    // The file is read with run_posted never called: the entry is written during submit_score, and
    // only the report of it waits.
    const json file = json::parse(read(dir.path() / "leaderboard.json"));
    EXPECT_EQ(file["leaderboards"][kBoard], json::parse(R"([{"player": "me", "score": 12}])"));
  }
}

TEST(LocalGameServices, TheListIsDrawnOverTheAppAndClosedByATapOrTheBackKey) {
  Harness h;
  start_game(h, {});
  Local local(h.dir());
  // Building the overlay replaces the view and the post that Local attached: run_posted is not
  // called here, yet the reports arrive once h.advance runs the app.
  shell::LeaderboardOverlay overlay(h.app(), local.services);
  local.services.sign_in();
  local.services.submit_score(kBoard, 1234);
  EXPECT_EQ(local.listener.seen.size(), 0u);  // reported on the app's clock, not at once
  h.advance(0);
  EXPECT_EQ(local.listener.seen.size(), 2u);

  local.services.show_leaderboard(kBoard);
  EXPECT_TRUE(h.shown("LocalLeaderboard"));
  EXPECT_EQ(h.text("Row_1_player"), "me");
  EXPECT_EQ(h.text("Row_1_score"), "1.234");
  h.cmd("back");
  // The lookup itself must fail: closing removes the node rather than hiding it.
  EXPECT_FALSE(h.cmd("node LocalLeaderboard")["ok"].get<bool>());
  EXPECT_FALSE(h.shown("Node_backButton"));  // the list took the back key

  local.services.show_leaderboard(kBoard);
  h.app().tap({288, 40});
  EXPECT_FALSE(h.cmd("node LocalLeaderboard")["ok"].get<bool>());
  EXPECT_FALSE(h.shown("Node_settings"));  // the tap reached nothing below
  h.cmd("back");
  EXPECT_TRUE(h.shown("Node_backButton"));
}

bool drawn(Harness& h, const std::string& text) {
  for (const scene::DrawItem& d : h.app().draw())
    if (d.kind == scene::DrawItem::Kind::Text && d.text == text) return true;
  return false;
}

TEST(Leaderboard, WithoutGameServicesTheTrophySaysTheBoardCannotBeReached) {
  // Declared before the Harness, which is given only its address, so it outlives it.
  platform::AbsentGameServices absent;
  Harness::Options o;
  o.game_services = &absent;
  Harness h(o);
  start_game(h, {});
  const std::string words = "The leaderboard can't be reached";
  EXPECT_FALSE(drawn(h, words));
  h.recorder().take_sounds();
  h.tap("btn_ranking");
  EXPECT_EQ(h.state()["sounds"], json::array({"click"}));
  h.advance(0.5);
  EXPECT_TRUE(drawn(h, words));
  // It takes no taps: the lanes still do.
  EXPECT_TRUE(h.app().press_named("btn_lane1"));
  // The words show 0.5 seconds after the press and are gone by 3.
  h.advance(2.5);
  EXPECT_FALSE(drawn(h, words));
  EXPECT_FALSE(h.shown("Node_leaderboard"));
}

}  // namespace
