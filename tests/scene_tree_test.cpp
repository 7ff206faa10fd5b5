/*
 * Checks how a scene's node tree decides which button takes a tap, where nodes land, what is
 * drawn, how names are looked up and when discarded nodes are freed. Nodes are added to the root
 * or to a parent, which takes ownership and hands back a raw pointer for the test to use.
 * Position, scale, visibility and alpha carry down from parent to child, so several tests change a
 * parent and check the child. Discarding only queues a node, and flush does the freeing.
 */
#include <gtest/gtest.h>

#include "scene/scene.h"

namespace {

using scene::make_button;
using scene::make_group;
using scene::Node;

// The buttons overlap: lower spans 0 to 100 on both axes and upper 50 to 150, so (75, 75) lies in
// both while (10, 10) lies in lower alone.
struct HitFixture : ::testing::Test {
  scene::Scene s;
  Node* lower = nullptr;
  Node* upper = nullptr;
  int lower_taps = 0;
  int upper_taps = 0;

  void SetUp() override {
    lower = s.root().add(make_button("lower", {0, 0}, {100, 100}));
    upper = s.root().add(make_button("upper", {50, 50}, {100, 100}));
    lower->on_pressed = [this] { ++lower_taps; };
    upper->on_pressed = [this] { ++upper_taps; };
  }

  void tap(float x, float y) {
    // A point that hits nothing is ignored, leaving both counters as they were.
    if (Node* b = s.hit({x, y})) s.press(b);
  }
};

TEST_F(HitFixture, TopMostButtonTakesTheTap) {
  tap(75, 75);
  EXPECT_EQ(upper_taps, 1);
  EXPECT_EQ(lower_taps, 0);
  tap(10, 10);
  EXPECT_EQ(lower_taps, 1);
}

TEST_F(HitFixture, DrawOrderDecidesOverTreeOrder) {
  // Without this, upper wins as the later sibling; a higher z outranks that order.
  lower->z = 1;
  tap(75, 75);
  EXPECT_EQ(lower_taps, 1);
  EXPECT_EQ(upper_taps, 0);
}

TEST_F(HitFixture, HiddenAndDisabledButtonsLetTheTapThrough) {
  upper->visible = false;
  tap(75, 75);
  EXPECT_EQ(lower_taps, 1);
  upper->visible = true;
  upper->enabled = false;
  tap(75, 75);
  EXPECT_EQ(lower_taps, 2);
  EXPECT_EQ(upper_taps, 0);
}

TEST_F(HitFixture, HiddenAncestorHidesTheButton) {
  Node* panel = s.root().add(make_group("panel", {0, 0}, {200, 200}));
  Node* inner = panel->add(make_button("inner", {60, 60}, {20, 20}));
  int inner_taps = 0;
  inner->on_pressed = [&] { ++inner_taps; };
  panel->visible = false;
  tap(70, 70);
  EXPECT_EQ(inner_taps, 0);
  EXPECT_EQ(upper_taps, 1);
  // Pressing through the pointer skips the hit search, so press checks visibility itself,
  // ancestors included, and gives the reason.
  EXPECT_EQ(s.press(inner).ignored, "hidden");
}

TEST_F(HitFixture, ModalPanelSwallowsTapsBelowIt) {
  Node* panel = s.root().add(make_group("Node_GameOver1", {0, 0}, {200, 200}));
  panel->modal = true;
  tap(75, 75);
  EXPECT_EQ(upper_taps + lower_taps, 0);
  panel->visible = false;
  tap(75, 75);
  EXPECT_EQ(upper_taps, 1);
}

TEST_F(HitFixture, PressReportsWhyNothingHappened) {
  upper->enabled = false;
  EXPECT_EQ(s.press(upper).ignored, "disabled");
  upper->enabled = true;
  // A toggle button flips its pressed state on each press, so the second press clears it.
  upper->toggle = true;
  EXPECT_TRUE(s.press(upper).done);
  EXPECT_TRUE(upper->pressed);
  s.press(upper);
  EXPECT_FALSE(upper->pressed);
}

TEST(SceneTree, ScaledParentsPlaceAndShrinkTheirChildren) {
  scene::Scene s;
  Node* cell = s.root().add(make_button("btn_1_1", {61, 80}, {86, 86}));
  Node* label = cell->add(scene::make_label("lbl_1_1", {0, 0}, {86, 86}, "2A", 30));
  cell->scale = 0.5f;  // about its centre
  scene::Rect r = label->world_rect();
  // Halving 86 leaves 43, and shrinking about the centre moves the left edge in by (86 - 43) / 2 =
  // 21.5.
  EXPECT_FLOAT_EQ(r.x, 61 + 21.5f);
  EXPECT_FLOAT_EQ(r.w, 43);
  scene::DrawList list = s.draw();
  // Only the label is drawn, because the button's draw_box was not set.
  ASSERT_EQ(list.size(), 1u);
  EXPECT_FLOAT_EQ(list[0].font_size, 15);
}

TEST(SceneTree, AlphaMultipliesDownAndTransparentSubtreesDrawNothing) {
  scene::Scene s;
  Node* cell = s.root().add(make_button("btn_1_1", {0, 0}, {86, 86}));
  cell->draw_box = true;
  cell->add(scene::make_label("lbl_1_1", {0, 0}, {86, 86}, "0", 30));
  cell->tint = scene::Color{255, 255, 255, 0};
  EXPECT_TRUE(s.draw().empty());
  cell->tint = scene::Color::hex("990b52").with_alpha(0.5f);
  scene::DrawList list = s.draw();
  ASSERT_EQ(list.size(), 2u);
  // The label comes after its parent's box and takes on the parent's half alpha: 255 * 0.5 =
  // 127.5, rounded to 128.
  EXPECT_EQ(list[1].color.a, 128);
}

TEST(SceneTree, LookupFindsPathsAndReportsAmbiguity) {
  scene::Scene s;
  Node* max = s.root().add(make_group("Node_NewMax"));
  Node* min = s.root().add(make_group("Node_NewMin"));
  max->add(make_group("Main"))->add(scene::make_label("Lbl_1", {}, {}, "a", 10));
  min->add(scene::make_label("Lbl_1", {}, {}, "b", 10));
  // A path may skip levels: the label really sits under "Main", which is not named here.
  auto found = s.lookup("Node_NewMax/Lbl_1");
  ASSERT_NE(found.node, nullptr);
  EXPECT_EQ(found.node->text, "a");
  auto ambiguous = s.lookup("Lbl_1");
  EXPECT_EQ(ambiguous.node, nullptr);
  EXPECT_NE(ambiguous.error.find("ambiguous"), std::string::npos);
  EXPECT_EQ(ambiguous.candidates,
            (std::vector<std::string>{"Node_NewMax/Main/Lbl_1", "Node_NewMin/Lbl_1"}));
  EXPECT_NE(s.lookup("Nope").error.find("unknown"), std::string::npos);
  // The doubled slash leaves an empty step, which is reported as a malformed path rather than an
  // unknown name.
  EXPECT_NE(s.lookup("Node_NewMin//Lbl_1").error.find("bad"), std::string::npos);
}

TEST(SceneTree, ARequiredNodeIsFoundByPathAndAMissingOneStopsTheProgramNamingIt) {
  scene::Scene s;
  Node* panel = s.root().add(make_group("Node_panel", {0, 0}, {10, 10}));
  Node* ok = panel->add(make_button("Button_ok", {0, 0}, {10, 10}));
  EXPECT_EQ(s.root().require("Node_panel/Button_ok"), ok);
  // The death test runs the call in a child process, so the abort does not end this test run, and
  // matches the pattern against its error output.
  EXPECT_DEATH(s.root().require("Node_panel/Button_no"), "lacks the node \"Node_panel/Button_no\"");
}

}  // namespace

namespace {

// A screen that closes an overlay of its own as it is destroyed, as panels do.
struct ClosesAsItGoes : Node {
  ClosesAsItGoes(scene::Scene& scene, Node* overlay)
      : Node("screen"), scene(scene), overlay(overlay) {}
  // Runs while flush is freeing nodes, so it adds to the discarded nodes in the middle of that
  // work.
  ~ClosesAsItGoes() override { scene.discard(overlay); }
  scene::Scene& scene;
  Node* overlay;
};

struct Counted : Node {
  explicit Counted(int& gone) : Node("overlay"), gone(gone) {}
  ~Counted() override { ++gone; }
  int& gone;
};

TEST(Graveyard, NodesDiscardedWhileOthersAreFreedAreFreedToo) {
  // Declared before the scene so that it outlives the nodes, whose destructor writes to it.
  int gone = 0;
  scene::Scene s;
  // The overlay is a sibling of the screen, not a child, so only the screen's destructor gets it
  // discarded.
  Node* overlay = s.root().add(std::make_unique<Counted>(gone));
  Node* screen = s.root().add(std::make_unique<ClosesAsItGoes>(s, overlay));
  s.discard(screen);
  // A single flush must also free what is discarded during it.
  s.flush();
  EXPECT_EQ(gone, 1);
  EXPECT_TRUE(s.root().children().empty());
}

}  // namespace
