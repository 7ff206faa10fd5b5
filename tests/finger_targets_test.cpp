/*
 * Brings the game to many of its screens and checks that the buttons a finger can reach there are
 * large enough, do not overlap and answer at their middle. Each entry of kPlaces drives a fresh
 * harness to one screen; check_targets then gathers the reachable buttons through collect and
 * measures their hit areas. The same screen is measured in three shapes, and the targets are
 * gathered anew each time because the layout changes. Two overlays are checked on bare scenes
 * without a game.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/log.h"
#include "shell/leaderboard_layout.h"
#include "shell/test_ads.h"

namespace {

// A fingertip: 44 points on a 360-point-wide phone, where the design's 576
// units span the screen.
constexpr float kFinger = 44.0f * 576 / 360;

// The node is borrowed from the scene, and the hit area is a copy taken at collection, so a list
// is good only until the layout changes.
struct Target {
  const scene::Node* node;
  scene::Rect hit;
};

bool full_screen(const scene::Rect& r, const scene::Node& root) {
  return r.w >= root.size.x && r.h >= root.size.y;
}

// Shared edges count as contained, so a button exactly as large as the one over it is wholly
// covered.
bool contains(const scene::Rect& outer, const scene::Rect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
         outer.y + outer.h >= inner.y + inner.h;
}

void collect(scene::Scene& s, const scene::Node& n, std::vector<Target>& out) {
  // A hidden node drops its whole subtree, while a disabled button drops only itself, as its
  // children are visited first.
  if (!n.visible) return;
  for (const auto& c : n.children()) collect(s, *c, out);
  if (n.kind() != scene::NodeKind::Button || !n.enabled) return;
  // Under a modal panel, or wholly under a button that takes its taps (the
  // lanes over the cells), no finger reaches it.
  const scene::Node* over = s.cover(n);
  const scene::Rect hit = n.hit_rect();
  // A cover that is no button rules the target out at once. A button that covers only part of it
  // leaves it in the list, so that the overlap check can report the pair.
  if (over != nullptr &&
      (over->kind() != scene::NodeKind::Button || contains(over->hit_rect(), hit)))
    return;
  out.push_back({&n, hit});
}

// Every button a finger can reach: a fingertip wide and tall, covering its
// own box, apart from every other (a "tap anywhere" layer lies under them
// all by design).
void check_targets(scene::Scene& s, const std::string& where) {
  SCOPED_TRACE(where);
  std::vector<Target> targets;
  collect(s, s.root(), targets);
  // With no targets the loops below would pass without checking anything.
  ASSERT_FALSE(targets.empty());
  for (const Target& t : targets) {
    const scene::Rect box = t.node->world_rect();
    // kFinger is 44 * 576 / 360 = 70.4 units, so a hit area 70 wide fails.
    EXPECT_GE(t.hit.w, kFinger) << t.node->path();
    EXPECT_GE(t.hit.h, kFinger) << t.node->path();
    // A box smaller than a fingertip lies wholly in its hit area; a larger
    // one may give a neighbour some of its edge.
    const bool holds_x = t.hit.x <= box.x && t.hit.x + t.hit.w >= box.x + box.w;
    const bool holds_y = t.hit.y <= box.y && t.hit.y + t.hit.h >= box.y + box.h;
    // A box 40 wide must lie within its hit area from side to side; one 100 wide may lose an edge,
    // as long as the hit area itself is still 70.4 wide.
    EXPECT_TRUE(holds_x || box.w >= kFinger) << t.node->path();
    EXPECT_TRUE(holds_y || box.h >= kFinger) << t.node->path();
    // Asks the scene itself, so a button that loses its middle to another node is caught even when
    // its size is right.
    EXPECT_EQ(s.hit(t.hit.centre()), t.node) << t.node->path() << " is not hit at its middle";
  }
  for (std::size_t i = 0; i < targets.size(); ++i)
    for (std::size_t j = i + 1; j < targets.size(); ++j) {
      const Target& a = targets[i];
      const Target& b = targets[j];
      // A layer that fills the screen overlaps every button on it, so pairs with one are left out.
      if (full_screen(a.hit, s.root()) || full_screen(b.hit, s.root())) continue;
      EXPECT_FALSE(a.hit.overlaps(b.hit)) << a.node->path() << " and " << b.node->path();
    }
}

// The wait gives a panel opened by the tap time to arrive before anything is pressed or measured
// on it.
void press(Harness& h, const std::string& name) {
  h.tap(name);
  h.advance(0.6);
}

// Diamonds for the paid helpers and blocks in two lanes, so that hammer and swap have something to
// work on.
SaveSpec rich() {
  SaveSpec s;
  s.diamonds = 5000;
  s.board[0] = {2, 3, 4, 0, 0, 0, 0};
  s.board[2] = {5, 0, 0, 0, 0, 0, 0};
  // An old claim, so the gift waits.
  s.day = 1;
  s.month = 1;
  return s;
}

// The name serves both as the failure trace and, cut down to letters and digits, as the test's
// name, so two places must not end up with the same one.
struct Place {
  const char* name;
  std::function<void(Harness&)> reach;
};

const Place kPlaces[] = {
    {"start panel",
     [](Harness& h) {
       // Calls launch_to_game where the other places use start_game, so the start panel is still
       // there to be measured.
       h.write_save(rich().text());
       h.launch_to_game();
     }},
    {"game", [](Harness& h) { start_game(h, rich()); }},
    {"tutorial",
     [](Harness& h) {
       SaveSpec s;
       s.score = 0;
       start_game(h, s);
     }},
    {"hammer",
     [](Harness& h) {
       start_game(h, rich());
       press(h, "btn_hammer");
     }},
    {"swap",
     [](Harness& h) {
       start_game(h, rich());
       press(h, "btn_swap");
     }},
    {"swap, one block chosen",
     [](Harness& h) {
       start_game(h, rich());
       press(h, "btn_swap");
       // The cell chosen in lane 1 must hold a block, which rich() provides.
       press(h, "btn_1_1");
     }},
    {"settings",
     [](Harness& h) {
       start_game(h, rich());
       press(h, "btn_menu");
     }},
    {"restart dialog",
     [](Harness& h) {
       start_game(h, rich());
       press(h, "btn_menu");
       press(h, "btn_restart1");
     }},
    {"quit confirmation",
     [](Harness& h) {
       start_game(h, rich());
       h.app().back();
       h.advance(0.6);
     }},
    {"daily gift spinning",
     [](Harness& h) {
       start_game(h, rich());
       press(h, "btn_dailyGift");
     }},
    {"daily gift won",
     [](Harness& h) {
       start_game(h, rich());
       press(h, "btn_dailyGift");
       h.advance(2);
       press(h, "btn_DG");
       h.advance(3);
     }},
    {"video panel without a video",
     [](Harness& h) {
       start_game(h, rich());
       press(h, "btn_playAd");
     }},
    {"game-over offer",
     [](Harness& h) {
       SaveSpec s;
       s.board = almost_full_board();
       start_game(h, s, 5);
       // Queued after the game has started, so that the value is left for the shot and not used up
       // by the setup.
       h.random().queue(4);
       h.tap("btn_lane5");
       h.advance(0.6);
       // Fails here if the offer did not open, as the checks would otherwise measure the plain
       // game screen under this place's name.
       ASSERT_TRUE(h.shown("Node_GameOver1"));
     }},
    {"game over",
     [](Harness& h) {
       SaveSpec s;
       s.board = almost_full_board();
       start_game(h, s, 5);
       h.random().queue(4);
       h.tap("btn_lane5");
       h.advance(0.6);
       // Named together with its panel, since the driver refuses a bare name that several nodes
       // share.
       press(h, "Node_GameOver1/Button_no");
       ASSERT_TRUE(h.shown("Node_GameOver2"));
     }},
    {"new highest block",
     [](Harness& h) {
       // 256A over 128A over 64A over 32A; a 32A shot makes 512A.
       SaveSpec s;
       // Each merge makes the equal of the next block: 6 and 6 give 7, then 8, 9 and at last 10,
       // which beats the saved highest of 9.
       s.board[0] = {9, 8, 7, 6, 0, 0, 0};
       s.max_octa = 9;
       start_game(h, s, 4);
       h.tap("btn_lane1");
       h.advance(2.15);
       ASSERT_TRUE(h.shown("ScnNewBlock/Button_yes"));
     }},
};

class FingerTargets : public testing::TestWithParam<Place> {};

// On the design's own shape, then a tall phone's and a landscape window's.
TEST_P(FingerTargets, EveryReachableButtonIsAFingertipAndApartFromTheOthers) {
  Harness h;
  GetParam().reach(h);
  // An ASSERT inside reach returns only from that function, so the test has to stop here itself.
  if (HasFatalFailure()) return;
  check_targets(h.app().scene(), GetParam().name);
  h.app().set_shape(scene::fit_screen(390, 844).shape);
  check_targets(h.app().scene(), std::string(GetParam().name) + " on a phone");
  h.app().set_shape(scene::fit_screen(1280, 720).shape);
  check_targets(h.app().scene(), std::string(GetParam().name) + " in a landscape window");
}

INSTANTIATE_TEST_SUITE_P(Places, FingerTargets, testing::ValuesIn(kPlaces),
                         [](const testing::TestParamInfo<Place>& info) {
                           std::string name;
                           // Test names may not hold spaces or commas: "swap, one block chosen"
                           // becomes "swaponeblockchosen". The cast is needed because isalnum is
                           // undefined for negative characters.
                           for (const char* c = info.param.name; *c != '\0'; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c)) != 0) name += *c;
                           return name;
                         });

struct NoLog : platform::Log {
  void line(const std::string&) override {}
};

TEST(FingerTargetsOfOverlays, TheTestAdvertAndTheLeaderboard) {
  NoLog log;
  scene::Scene s;
  s.root().size = {shell::App::kWidth, shell::App::kHeight};
  shell::TestAds ads(log);
  ads.attach(s);
  ads.load_rewarded();
  // Goes just past the loading time, so that an advert is ready when it is asked to show.
  s.clock().advance(shell::TestAds::kLoadSeconds + 0.1);
  ads.show_rewarded();
  check_targets(s, "test advert");
  scene::Scene board;
  board.root().size = s.root().size;
  // Made visible by hand: collect skips hidden nodes, and the check fails on an empty list.
  shell::leaderboard_layout::build(board.root())->visible = true;
  check_targets(board, "leaderboard");
}

}  // namespace
