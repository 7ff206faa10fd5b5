// Long random play: the autoplayer, with a monkey beside it that taps any
// button by name (hidden and disabled ones too; a live one under a modal
// panel gets the finger on whatever covers it), taps in bursts of many in
// one frame, reports advert and game-service callbacks at random moments and
// in any order (twice, late, with nothing pending), presses the back key,
// restarts from the settings and lets time run on. The watch checks the invariants after every
// frame and every press, and the save after every step; the run is its own CTest test with the
// label `soak`.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/driver/autoplay.h"
#include "app/driver/scripted_app.h"
#include "platform/memory_storage.h"
#include "rules/game_log.h"
#include "rules/replay.h"

namespace {

constexpr std::int64_t kTurnEnds = 20000;
constexpr int kRuns = 4;
constexpr platform::Date kStart{2027, 3, 5};

void collect(scene::Node& n, std::vector<scene::Node*>& all) {
  all.push_back(&n);
  for (const auto& c : n.children()) collect(*c, all);
}

// Everything a careless finger or a flaky service does, one thing a step.
class Monkey {
 public:
  Monkey(app::ScriptedApp& s, app::Autoplayer& player, std::uint64_t seed)
      : s_(s), player_(player), rng_(seed) {}

  void act() {
    using Move = void (Monkey::*)();
    struct Choice {
      double weight;
      Move move;
    };
    static constexpr Choice kMoves[] = {{8, &Monkey::press_any_button},
                                        {4, &Monkey::tap_any_name},
                                        {3, &Monkey::tap_burst},
                                        {5, &Monkey::advert_callback},
                                        {2, &Monkey::callback_burst},
                                        {3, &Monkey::back_key},
                                        {3, &Monkey::tool},
                                        {0.05, &Monkey::settings_restart},
                                        {0.3, &Monkey::next_day},
                                        {0.1, &Monkey::idle}};
    double total = 0;
    for (const Choice& c : kMoves) total += c.weight;
    double r = std::uniform_real_distribution<double>(0, total)(rng_);
    for (const Choice& c : kMoves) {
      if ((r -= c.weight) < 0) return (this->*c.move)();
    }
  }

 private:
  template <class T>
  T& pick(std::vector<T>& v) {
    return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng_)];
  }

  std::vector<scene::Node*> nodes() {
    std::vector<scene::Node*> all;
    collect(s_.app.scene().root(), all);
    return all;
  }

  // A live button under a shown modal panel is out of a finger's reach: the
  // finger lands on whatever covers it.
  bool covered(const scene::Node* n) {
    if (n->kind() != scene::NodeKind::Button || !n->shown() || !n->enabled) return false;
    return s_.app.scene().hit(n->world_rect().centre()) != n;
  }

  void press_reachable(scene::Node* b) {
    if (b == nullptr) return;
    if (!covered(b))
      player_.press(b);
    else if (scene::Node* top = s_.app.scene().hit(b->world_rect().centre()))
      player_.press(top);
  }

  void press_any_button() {
    std::vector<scene::Node*> buttons;
    for (scene::Node* n : nodes())
      if (n->kind() == scene::NodeKind::Button) buttons.push_back(n);
    if (buttons.empty()) return;
    press_reachable(pick(buttons));
  }

  // Through the driver, by name: unknown kinds and ambiguous names answer errors.
  void tap_any_name() {
    std::vector<scene::Node*> all = nodes();
    scene::Node* target = pick(all);
    if (covered(target)) return press_reachable(target);
    const std::string command = "tap " + target->name();
    player_.watch().note(command);
    const std::string answer = s_.driver.handle(command);
    ASSERT_EQ(answer.find('\n'), std::string::npos);
    ASSERT_TRUE(nlohmann::json::parse(answer, nullptr, false).is_object()) << answer;
    player_.watch().look();
  }

  // Many fingers in one frame: mostly on one button again and again, else on
  // any buttons; the tree is looked at afresh after each press, which may
  // discard what was pressed.
  void tap_burst() {
    const int taps = std::uniform_int_distribution<int>(2, 10)(rng_);
    const bool same = std::uniform_int_distribution<int>(0, 2)(rng_) != 0;
    std::string path;
    for (int i = 0; i < taps; ++i) {
      if (same && !path.empty()) {
        scene::Node* again = s_.app.scene().lookup(path).node;
        if (again == nullptr) return;
        press_reachable(again);
        continue;
      }
      std::vector<scene::Node*> buttons;
      for (scene::Node* n : nodes())
        if (n->kind() == scene::NodeKind::Button) buttons.push_back(n);
      if (buttons.empty()) return;
      scene::Node* b = pick(buttons);
      path = b->path();
      press_reachable(b);
    }
  }

  // One report of the advert network or the game services, whatever is pending.
  void report(int which) {
    static constexpr const char* kReports[] = {"ad reward",    "ad close",      "ad load",
                                               "ad fail",      "gs signin ok",  "gs signin fail",
                                               "gs submit ok", "gs submit fail"};
    player_.watch().note(std::string("monkey ") + kReports[which]);
    switch (which) {
      case 0:
        s_.ads.report_reward();
        break;
      case 1:
        s_.ads.report_close();
        break;
      case 2:
        s_.ads.complete_load();
        break;
      case 3:
        s_.ads.fail_load();
        break;
      case 4:
      case 5:
        s_.game_services.sign_in_result(which == 4);
        break;
      default:
        s_.game_services.submit_result(which == 6);
        break;
    }
  }

  void advert_callback() {
    report(std::uniform_int_distribution<int>(0, 3)(rng_));
    s_.app.advance(0);
    player_.watch().look();
  }

  // Several reports in one frame, in any order: a reward twice, a close
  // before its reward, a load after a failure.
  void callback_burst() {
    const int reports = std::uniform_int_distribution<int>(2, 4)(rng_);
    for (int i = 0; i < reports; ++i) {
      report(std::uniform_int_distribution<int>(0, 7)(rng_));
      player_.watch().look();
    }
    s_.app.advance(0);
    player_.watch().look();
  }

  void back_key() {
    player_.watch().note("back");
    s_.app.back();
    player_.watch().look();
  }

  void tool() {
    app::HomeView& v = player_.view();
    if (!v.refresh()) return;
    static constexpr app::HomeView::Key kTools[] = {app::HomeView::Hammer, app::HomeView::Swap,
                                                    app::HomeView::Undo};
    press_reachable(v.get(kTools[std::uniform_int_distribution<int>(0, 2)(rng_)]));
    if (!v.refresh()) return;
    const int lane = std::uniform_int_distribution<int>(1, 5)(rng_);
    const int row = std::uniform_int_distribution<int>(1, 7)(rng_);
    press_reachable(v.cell(lane, row));
  }

  void settings_restart() {
    app::HomeView& v = player_.view();
    for (app::HomeView::Key k :
         {app::HomeView::Menu, app::HomeView::Restart1, app::HomeView::RestartYes}) {
      if (!v.refresh()) return;
      press_reachable(v.get(k));
    }
  }

  void next_day() {
    platform::Date d = s_.calendar.today();
    d.day = d.day % 28 + 1;
    if (d.day == 1) d.month = d.month % 12 + 1;
    s_.calendar.set(d);
  }

  void idle() { player_.advance(std::uniform_real_distribution<double>(1, 8)(rng_)); }

  app::ScriptedApp& s_;
  app::Autoplayer& player_;
  std::mt19937_64 rng_;
};

TEST(Soak, TwentyThousandTurnEndsOfRandomPlayKeepEveryInvariant) {
  std::int64_t turn_ends = 0;
  for (int run = 0; run < kRuns; ++run) {
    const std::uint64_t seed = 7000 + run;
    platform::MemoryStorage storage;
    app::ScriptedApp s(storage, seed, kStart);
    s.ads.set_unruly(true);
    s.game_services.set_unruly(true);
    app::Autoplayer player(
        s.app, seed,
        app::AutoplayServices{&s.ads, &s.game_services, nullptr, &s.recorder, &storage});
    Monkey monkey(s, player, seed);
    s.app.start();
    std::mt19937_64 rng(seed);
    double last_turn_at = 0;
    std::int64_t last_turns = 0;

    while (player.watch().tally.turns < kTurnEnds / kRuns) {
      if (std::uniform_real_distribution<double>(0, 1)(rng) < 0.8)
        player.step();
      else
        monkey.act();
      player.advance(std::uniform_real_distribution<double>(0, 0.1)(rng));
      player.watch().check_save();

      const double now = s.app.scene().clock().now();
      if (player.watch().tally.turns != last_turns) {
        last_turns = player.watch().tally.turns;
        last_turn_at = now;
      }
      ASSERT_LT(now - last_turn_at, app::Autoplayer::kStallSeconds)
          << "seed " << seed << ": no turn end for 10 minutes; " << s.driver.handle("state");
    }
    const app::Invariants& inv = player.watch().invariants;
    std::string failures;
    for (const auto& f : inv.failures()) failures += "\n  " + f;
    EXPECT_EQ(inv.broken(), 0) << "seed " << seed << ":" << failures;
    turn_ends += player.watch().tally.turns;
    std::cout << "seed " << seed << ": " << player.summary(0).dump() << "\n";
  }
  EXPECT_GE(turn_ends, kTurnEnds);
}

// The same play on the game's own draws: whatever the monkey does, the log
// the model keeps replays to the game in play whenever it is at rest, and the
// stored log to the saved game.
TEST(Soak, RandomPlayOnTheGamesOwnDrawsKeepsLogsThatReplayToTheGame) {
  const std::uint64_t seed = 7100;
  platform::MemoryStorage storage;
  app::ScriptedApp s(storage, seed, kStart);
  s.app.services().game_draws = true;
  s.ads.set_unruly(true);
  s.game_services.set_unruly(true);
  app::Autoplayer player(
      s.app, seed, app::AutoplayServices{&s.ads, &s.game_services, nullptr, &s.recorder, &storage});
  Monkey monkey(s, player, seed);
  s.app.start();
  std::mt19937_64 rng(seed);
  int checked = 0;
  for (int step = 0; player.watch().tally.turns < 2500; ++step) {
    if (std::uniform_real_distribution<double>(0, 1)(rng) < 0.8)
      player.step();
    else
      monkey.act();
    player.advance(std::uniform_real_distribution<double>(0, 0.1)(rng));
    if (step % 97 != 0 || !player.view().refresh()) continue;
    const screen::Home& home = player.view().home();
    if (!home.game.logged() || home.game.phase() != rules::Phase::Idle) continue;
    const rules::Replay r = rules::replay(home.game.log(), rules::ReplayLimits::trusting());
    ASSERT_TRUE(r.legal) << "step " << step << ": " << r.error;
    ASSERT_EQ(r.score, home.g.score) << "step " << step;
    // The replay does the dues a turn end left to the views' moments.
    ASSERT_EQ(r.balance, home.g.myDiamonds + home.game.dues().combo) << "step " << step;
    ASSERT_EQ(r.board, home.g.LanesArray) << "step " << step;
    const platform::ReadResult stored = storage.read("mn6.log", 64 << 20);
    ASSERT_EQ(stored.status, platform::ReadResult::Status::Ok);
    const rules::ParsedLog parsed = rules::parse_log(stored.text);
    ASSERT_TRUE(parsed.log) << parsed.error;
    ASSERT_TRUE(rules::replay(*parsed.log, rules::ReplayLimits::trusting()).legal);
    ++checked;
  }
  EXPECT_GT(checked, 50);
}

}  // namespace
