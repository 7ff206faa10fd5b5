/*
 * Checks the eviction order and the ownership of values in a cache of fixed capacity, where a
 * successful lookup counts as a use and a replaced value is released at once.
 */
#include "platform/sdl/lru_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(LruCache, DropsTheLeastRecentlyUsedEntryFirst) {
  platform::LruCache<std::string, int> cache(3);
  cache.put("a", 1);
  cache.put("b", 2);
  cache.put("c", 3);
  ASSERT_NE(cache.find("a"), nullptr);  // "a" is now the most recent; "b" the oldest
  cache.put("d", 4);
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(cache.find("b"), nullptr);
  EXPECT_EQ(*cache.find("a"), 1);
  EXPECT_EQ(*cache.find("c"), 3);
  EXPECT_EQ(*cache.find("d"), 4);
}

TEST(LruCache, ReplacingAKeyKeepsOneEntryAndFreesTheOldValue) {
  auto first = std::make_shared<int>(1);
  std::weak_ptr<int> watch = first;
  platform::LruCache<int, std::shared_ptr<int>> cache(2);
  // Moving gives the cache the only strong reference; a copy kept here would stop watch from
  // expiring.
  cache.put(7, std::move(first));
  cache.put(7, std::make_shared<int>(2));
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(**cache.find(7), 2);
  cache.put(8, nullptr);
  cache.put(9, nullptr);  // evicts 7, the oldest
  EXPECT_EQ(cache.find(7), nullptr);
  cache.clear();
  EXPECT_EQ(cache.size(), 0u);
}
