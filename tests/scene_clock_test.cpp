/*
 * Drives scheduled waits, tweens, per-frame callbacks, timers and animations by advancing
 * simulated time by hand, so results do not depend on real time. Tests schedule work, advance the
 * clock by a duration and then check what ran and when. Callbacks report through locals captured
 * by reference, so those locals have to outlive the advances that run them. Tests that involve
 * nodes take the clock from a Scene, because hiding or discarding a node changes what its clock
 * runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/anim.h"
#include "scene/clock.h"
#include "scene/scene.h"
#include "scene/timer.h"
#include "scene/tween.h"

namespace {

using scene::Clock;

TEST(Clock, RunsWaitsInTimeOrderAtTheirOwnTimes) {
  Clock clock;
  std::vector<std::string> order;
  std::vector<double> at;
  clock.after(0.30, nullptr, [&] {
    order.push_back("c");
    at.push_back(clock.now());
  });
  clock.after(0.01, nullptr, [&] {
    order.push_back("a");
    at.push_back(clock.now());
    // A wait scheduled from inside a callback still runs within the same advance.
    clock.after(0.15, nullptr, [&] {
      order.push_back("b");
      at.push_back(clock.now());
    });
  });
  clock.advance(1.0);
  ASSERT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_NEAR(at[0], 0.01, 1e-9);  // not rounded up to the next frame
  // The nested wait counts from the time of the callback that scheduled it: 0.01 + 0.15 = 0.16,
  // which places it ahead of "c" at 0.30 although it was scheduled later.
  EXPECT_NEAR(at[1], 0.16, 1e-9);
  EXPECT_NEAR(at[2], 0.30, 1e-9);
}

TEST(Clock, SameDueTimeKeepsSchedulingOrder) {
  Clock clock;
  std::string order;
  // Each callback copies its own c, since the loop variable is gone by the time the clock
  // advances.
  for (char c : std::string("xyz")) clock.after(0.2, nullptr, [&order, c] { order += c; });
  clock.advance(0.2);
  EXPECT_EQ(order, "xyz");
}

TEST(Clock, ChainedWaitsLandExactlyOnTheAdvanceBoundary) {
  Clock clock;
  bool fired = false;
  clock.after(0.15, nullptr, [&] { clock.after(0.15, nullptr, [&] { fired = true; }); });
  // The inner wait falls due at 0.15 + 0.15 = 0.3, so an advance has to include its own end time.
  clock.advance(0.3);
  EXPECT_TRUE(fired);
}

TEST(Clock, TweenEasesInQuadratically) {
  Clock clock;
  float value = -1;
  bool ended = false;
  clock.tween(
      1.0, nullptr, [&](float t) { value = 10 + 90 * t; }, [&] { ended = true; });
  // The setter has already run with t = 0 before any advance, replacing the -1 that marks "never
  // called".
  EXPECT_FLOAT_EQ(value, 10);
  struct Case {
    double until;
    float expected;
  };
  // The setter receives the square of the elapsed fraction: halfway through, t is 0.25 and value
  // is 10 + 90 * 0.25 = 32.5.
  for (Case c :
       {Case{0.25, 10 + 90 * 0.0625f}, Case{0.5, 10 + 90 * 0.25f}, Case{0.75, 10 + 90 * 0.5625f}}) {
    // advance takes a duration, so the absolute target time is turned into the remaining step.
    clock.advance(c.until - clock.now());
    EXPECT_NEAR(value, c.expected, 1e-3) << "at " << c.until;
    EXPECT_FALSE(ended);
  }
  clock.advance(0.25);
  EXPECT_FLOAT_EQ(value, 100);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(clock.animating());
}

TEST(Clock, EveryFrameRunsOncePerFrameStep) {
  Clock clock;
  int frames = 0;
  double total = 0;
  // One second gives 60 calls, so each step is a sixtieth of a second. The callback has no end of
  // its own and keeps the clock animating until its id is cancelled.
  Clock::Id id = clock.every_frame(nullptr, [&](double dt) {
    ++frames;
    total += dt;
  });
  clock.advance(1.0);
  EXPECT_EQ(frames, 60);
  EXPECT_NEAR(total, 1.0, 1e-9);
  EXPECT_TRUE(clock.animating());
  clock.cancel(id);
  EXPECT_FALSE(clock.animating());
}

TEST(Timer, RestartGivesOneExpiryCountedFromTheRestart) {
  Clock clock;
  int expiries = 0;
  double when = 0;
  scene::Timer timer(clock, nullptr, "Timer2", 0.15, [&] {
    ++expiries;
    when = clock.now();
  });
  timer.start();
  clock.advance(0.1);
  EXPECT_NEAR(timer.time_left(), 0.05, 1e-9);
  // Restarting at 0.1 moves the expiry from 0.15 to 0.1 + 0.15 = 0.25. The next advance stops at
  // 0.2, past the old expiry, to show that it was dropped.
  timer.start();
  clock.advance(0.1);
  EXPECT_EQ(expiries, 0);
  clock.advance(1.0);
  EXPECT_EQ(expiries, 1);
  EXPECT_NEAR(when, 0.25, 1e-9);
  EXPECT_FALSE(timer.running());
  EXPECT_EQ(timer.time_left(), 0);
}

TEST(Timer, StopPreventsTheExpiry) {
  Clock clock;
  bool fired = false;
  scene::Timer timer(clock, nullptr, "Timer_GO", 11, [&] { fired = true; });
  timer.start();
  clock.advance(5);
  timer.stop();
  clock.advance(10);
  EXPECT_FALSE(fired);
}

TEST(Anim, FiresStartAndEndAndSamplesKeys) {
  scene::Scene s;
  scene::Node* n = s.root().add(scene::make_group("box"));
  scene::Anim anim(s.clock(), n, "Anim_test", 1.0);
  anim.track(n, scene::Anim::Prop::X, {{0, 0}, {1.0, 100}});
  std::vector<std::string> events;
  anim.on_start = [&] { events.push_back("start"); };
  // The text of the time is cut to four characters, so "1.000000" becomes "1.00".
  anim.on_end = [&] { events.push_back("end@" + std::to_string(s.clock().now()).substr(0, 4)); };
  anim.play();
  EXPECT_TRUE(anim.is_playing());
  s.clock().advance(0.5);
  EXPECT_NEAR(n->pos.x, 50, 1e-3);
  // This advance runs to 1.1, beyond the animation's length, yet the end callback sees 1.00 and
  // the node rests on the last key's value.
  s.clock().advance(0.6);
  EXPECT_FALSE(anim.is_playing());
  EXPECT_FLOAT_EQ(n->pos.x, 100);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end@1.00"}));
}

TEST(Anim, ALoopMovesOnlyWhileItShows) {
  scene::Scene s;
  scene::Node* panel = s.root().add(scene::make_group("panel"));
  scene::Node* n = panel->add(scene::make_group("finger"));
  scene::Anim loop(s.clock(), n, "Anim_loop", 1.0, true);
  loop.track(n, scene::Anim::Prop::Y, {{0, 0}, {1.0, 100}});
  loop.play();
  struct Case {
    bool shown;
    bool moves;
  };
  // The loop is played once, before the cases, so the third case shows that it resumes by itself
  // when the panel is shown again. Hiding the parent is enough to pause it.
  for (Case c : {Case{true, true}, Case{false, false}, Case{true, true}}) {
    panel->visible = c.shown;
    const std::uint64_t before = s.clock().activity();
    s.clock().advance(0.25);
    EXPECT_EQ(s.clock().animating(), c.moves) << "shown " << c.shown;
    EXPECT_EQ(s.clock().activity() != before, c.moves) << "shown " << c.shown;
  }
  loop.stop();
  EXPECT_FALSE(s.clock().animating());
}

TEST(Scene, DiscardCancelsEverythingTheSubtreeWaitsFor) {
  scene::Scene s;
  scene::Node* popup = s.root().add(scene::make_group("ScnNewBlock"));
  scene::Node* child = popup->add(scene::make_group("Sprite_Max1"));
  int calls = 0;
  s.clock().after(0.5, popup, [&] { ++calls; });
  s.clock().every_frame(child, [&](double) { ++calls; });
  scene::tween_scale(s.clock(), child, 1, 2, 1.0, [&] { ++calls; });
  scene::Timer timer(s.clock(), popup, "Timer1", 0.5, [&] { ++calls; });
  timer.start();
  // Work is owned by both the popup and its child, so cancelling has to reach the whole subtree.
  // The node is out of the tree at once, before flush is called.
  s.discard(popup);
  EXPECT_EQ(s.root().find("ScnNewBlock"), nullptr);
  s.clock().advance(2);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(timer.running());
  s.flush();
}

TEST(Scene, AHandlerMayDiscardItsOwnNode) {
  scene::Scene s;
  scene::Node* panel = s.root().add(scene::make_group("panel", {0, 0}, {100, 100}));
  scene::Node* button = panel->add(scene::make_button("btn", {0, 0}, {50, 50}));
  bool ran = false;
  button->on_pressed = [&] {
    // The running lambda is stored in the button being discarded. Its captures are still used on
    // the next line, so the node must stay alive until the later flush.
    s.discard(panel);
    ran = true;
  };
  EXPECT_TRUE(s.press(button).done);
  EXPECT_TRUE(ran);
  s.flush();
  EXPECT_EQ(s.root().find("btn"), nullptr);
}

}  // namespace
