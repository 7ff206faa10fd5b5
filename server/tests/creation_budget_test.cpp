// New players per address: a few at once, then one a refill, each address on its own.
#include "server/creation_budget.h"

#include <gtest/gtest.h>

#include <string>

namespace server {
namespace {

using std::chrono::seconds;

class CreationBudgetTest : public ::testing::Test {
 protected:
  std::chrono::steady_clock::time_point now_{};
  CreationBudget budget_{3, seconds(60), [this] { return now_; }};
};

TEST_F(CreationBudgetTest, GivesAFewAtOnceThenOneEachRefill) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(budget_.take("10.0.0.1"), std::nullopt) << i;
  EXPECT_EQ(budget_.take("10.0.0.1"), seconds(60));
  now_ += seconds(45);
  EXPECT_EQ(budget_.take("10.0.0.1"), seconds(15));
  // Refusals cost nothing: the wait is the same however often it is asked.
  EXPECT_EQ(budget_.take("10.0.0.1"), seconds(15));
  now_ += seconds(15);
  EXPECT_EQ(budget_.take("10.0.0.1"), std::nullopt);
  EXPECT_EQ(budget_.take("10.0.0.1"), seconds(60));
  now_ += seconds(59) + std::chrono::milliseconds(500);
  EXPECT_EQ(budget_.take("10.0.0.1"), seconds(1));
}

TEST_F(CreationBudgetTest, RefillsUpToItsSizeAndNoMore) {
  for (int i = 0; i < 3; ++i) ASSERT_EQ(budget_.take("10.0.0.1"), std::nullopt);
  now_ += seconds(3600);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(budget_.take("10.0.0.1"), std::nullopt) << i;
  EXPECT_EQ(budget_.take("10.0.0.1"), seconds(60));
}

TEST_F(CreationBudgetTest, KeepsEachAddressApart) {
  for (int i = 0; i < 3; ++i) ASSERT_EQ(budget_.take("10.0.0.1"), std::nullopt);
  EXPECT_NE(budget_.take("10.0.0.1"), std::nullopt);
  EXPECT_EQ(budget_.take("10.0.0.2"), std::nullopt);
  EXPECT_EQ(budget_.take("::1"), std::nullopt);
}

TEST_F(CreationBudgetTest, ForgetsNoAddressStillOwingAcrossASweep) {
  for (int i = 0; i < 3; ++i) ASSERT_EQ(budget_.take("busy"), std::nullopt);
  // Enough other addresses to sweep the map more than once.
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(budget_.take("a" + std::to_string(i)), std::nullopt);
  EXPECT_NE(budget_.take("busy"), std::nullopt);
  now_ += seconds(180);
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(budget_.take("b" + std::to_string(i)), std::nullopt);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(budget_.take("busy"), std::nullopt) << i;
}

}  // namespace
}  // namespace server
