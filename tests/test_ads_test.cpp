/*
 * Drives the test ads service in a scene whose clock is moved by hand, so load delays and
 * countdowns pass without real waiting. The fixture attaches the service to the scene and records
 * its listener calls and log lines. A rewarded video must be loaded, given its delay and then
 * shown; its card is then found by node name and closed with a press. The banner and a service
 * without a scene are checked as well.
 */
#include "shell/test_ads.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Reports : platform::AdsListener {
  std::vector<std::string> seen;
  void on_rewarded(const std::string&, int) override { seen.push_back("rewarded"); }
  void on_closed() override { seen.push_back("closed"); }
};

struct Lines : platform::Log {
  std::vector<std::string> lines;
  void line(const std::string& text) override { lines.push_back(text); }
};

class TestAdsTest : public testing::Test {
 protected:
  TestAdsTest() {
    ads.attach(scene);
    ads.set_listener(&reports);
  }

  scene::Node* card() { return scene.root().find("Node_testAdvert"); }
  // A video must be on screen here, since card() is null otherwise.
  void press_close() { scene.press(card()->find("btn_testAdvert_close")); }
  void load_and_show() {
    ads.load_rewarded();
    scene.clock().advance(shell::TestAds::kLoadSeconds);
    ads.show_rewarded();
  }

  Lines log;
  Reports reports;
  // The service outlives the scene it draws in.
  shell::TestAds ads{log};
  scene::Scene scene;
};

TEST_F(TestAdsTest, ARequestedVideoIsReadyAfterTheLoadDelay) {
  EXPECT_FALSE(ads.is_rewarded_loaded());
  ads.load_rewarded();
  // Stops 0.1 s short of the delay, and the next step ends 0.1 s past it, so rounding at the exact
  // moment cannot decide the result.
  scene.clock().advance(shell::TestAds::kLoadSeconds - 0.1);
  EXPECT_FALSE(ads.is_rewarded_loaded());
  scene.clock().advance(0.2);
  EXPECT_TRUE(ads.is_rewarded_loaded());
}

TEST_F(TestAdsTest, ShowingWithoutALoadedVideoDoesNothing) {
  ads.show_rewarded();
  EXPECT_EQ(card(), nullptr);
  EXPECT_TRUE(reports.seen.empty());
}

TEST_F(TestAdsTest, TheVideoCoversTheAppAndCountsDown) {
  load_and_show();
  ASSERT_NE(card(), nullptr);
  // Showing uses up the loaded video.
  EXPECT_FALSE(ads.is_rewarded_loaded());
  EXPECT_TRUE(card()->modal);
  EXPECT_EQ(card()->find("Label_testAdvert_title")->text, "Test advert");
  EXPECT_EQ(card()->find("Label_testAdvert_countdown")->text, "Reward in 5 s");
  scene.clock().advance(2.0);
  EXPECT_EQ(card()->find("Label_testAdvert_countdown")->text, "Reward in 3 s");
}

struct CloseCase {
  double after;
  std::vector<std::string> reports;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << "closed after " << c.after << " s";
}

class TestAdsClose : public TestAdsTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(TestAdsClose, ClosingReportsTheRewardOnlyAfterTheCountdown) {
  load_and_show();
  scene.clock().advance(GetParam().after);
  press_close();
  EXPECT_EQ(reports.seen, GetParam().reports);
  EXPECT_EQ(card(), nullptr);
  scene.flush();
}

// The reward falls due at 5 s: closing at 4.9 s reports only the close, while exactly 5.0 s
// already reports both, the reward first.
INSTANTIATE_TEST_SUITE_P(Times, TestAdsClose,
                         testing::Values(CloseCase{0.0, {"closed"}}, CloseCase{4.9, {"closed"}},
                                         CloseCase{5.0, {"rewarded", "closed"}},
                                         CloseCase{30.0, {"rewarded", "closed"}}),
                         [](const auto& info) {
                           // Test names may not contain a decimal point, so the time is split into
                           // tenths: 4.9 gives 49.5, cut to 49, and the name after_4_9_s. The
                           // added half rounds to the nearest tenth.
                           const int tenths = static_cast<int>(info.param.after * 10 + 0.5);
                           return "after_" + std::to_string(tenths / 10) + "_" +
                                  std::to_string(tenths % 10) + "_s";
                         });

TEST_F(TestAdsTest, TheBannerIsAStripAlongTheBottom) {
  ads.show_banner();
  // A repeated call must keep the one strip, which is why the strips are counted with find_all.
  ads.show_banner();
  std::vector<scene::Node*> strips;
  scene.root().find_all("Node_testBanner", strips);
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_EQ(strips[0]->find("Label_testBanner")->text, "Test banner");
  ads.hide_banner();
  ads.hide_banner();
  EXPECT_EQ(scene.root().find("Node_testBanner"), nullptr);
}

TEST(TestAdsUnattached, RequestsBeforeASceneIsGivenAreLoggedAndIgnored) {
  Lines log;
  shell::TestAds ads(log);
  ads.load_rewarded();
  ads.show_banner();
  ads.show_rewarded();
  EXPECT_FALSE(ads.is_rewarded_loaded());
  // Three requests leave two lines, so one of them is ignored without a log entry.
  EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
