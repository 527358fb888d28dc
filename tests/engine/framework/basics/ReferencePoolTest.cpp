/*
 * Checks a process-wide pool that keeps released objects by type, clears them and hands them out
 * again. Acquire takes an unused object or makes a new one, Release puts it back, and counters
 * record both. Since the pools outlive a test, tests either call RemoveAll first or use a type
 * local to themselves, which makes exact counts and pointer comparisons meaningful.
 */
#include "engine/framework/ReferencePool.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/framework/ReferencableDictionary.h"

namespace vengine {
namespace {

struct PooledPayload final : IReference {
  int value = 0;
  std::string text;
  void Clear() override {
    value = 0;
    text.clear();
  }
};

struct OtherPayload final : IReference {
  int value = 0;
  void Clear() override { value = 0; }
};

TEST(ReferencePoolTest, ReleasedObjectIsClearedAndReused) {
  // With the pool emptied, the object released below is the only one that the second Acquire can
  // reuse.
  ReferencePool::RemoveAll<PooledPayload>();
  auto* first = ReferencePool::Acquire<PooledPayload>();
  first->value = 7;
  first->text = "seven";
  ReferencePool::Release(first);

  auto* second = ReferencePool::Acquire<PooledPayload>();
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->value, 0);
  EXPECT_TRUE(second->text.empty());
  ReferencePool::Release(second);
}

TEST(ReferencePoolTest, CountersFollowAcquireAndRelease) {
  // A type local to this test has its own pool, so no other test adds to its counters.
  struct Counted final : IReference {
    void Clear() override {}
  };
  auto* a = ReferencePool::Acquire<Counted>();
  auto* b = ReferencePool::Acquire<Counted>();
  ReferencePool::Release(a);
  auto* c = ReferencePool::Acquire<Counted>();  // reuses a

  ReferencePoolInfo info = ReferencePool::GetInfo<Counted>();
  // Three acquisitions needed only two new objects, since c reuses a. With one release so far, 3 -
  // 1 = 2 are in use.
  EXPECT_EQ(info.acquireCount, 3);
  EXPECT_EQ(info.addCount, 2);
  EXPECT_EQ(info.releaseCount, 1);
  EXPECT_EQ(info.usingCount, 2);
  EXPECT_EQ(info.unusedCount, 0);
  EXPECT_NE(info.typeName.find("Counted"), std::string::npos);

  ReferencePool::Release(b);
  ReferencePool::Release(c);
  ReferencePool::RemoveAll<Counted>();
  info = ReferencePool::GetInfo<Counted>();
  EXPECT_EQ(info.usingCount, 0);
  EXPECT_EQ(info.unusedCount, 0);
  // Both objects were back in the pool by then, so RemoveAll counts two removals.
  EXPECT_EQ(info.removeCount, 2);
}

TEST(ReferencePoolTest, DoubleReleaseIsLoggedAndKeepsOneCopy) {
  ReferencePool::RemoveAll<OtherPayload>();
  auto* item = ReferencePool::Acquire<OtherPayload>();
  ReferencePool::Release(item);
  {
    ScopedLogCapture log;
    // The second release is refused with an error and the object is stored once. Stored twice, it
    // would be handed to both x and y below, and they would overwrite each other.
    ReferencePool::Release(item);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("released twice"));
  }
  EXPECT_EQ(ReferencePool::GetInfo<OtherPayload>().unusedCount, 1);
  // Two acquisitions must not both return the same object.
  auto* x = ReferencePool::Acquire<OtherPayload>();
  auto* y = ReferencePool::Acquire<OtherPayload>();
  EXPECT_NE(x, y);
  ReferencePool::Release(x);
  ReferencePool::Release(y);
}

TEST(ReferencePoolTest, ConcurrentAcquireAndReleaseKeepCountersConsistent) {
  struct Threaded final : IReference {
    int value = 0;
    void Clear() override { value = 0; }
  };
  constexpr int kThreads = 8;
  constexpr int kRounds = 2000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < kRounds; ++i) {
        auto* item = ReferencePool::Acquire<Threaded>();
        // A plain write is enough: an acquired object belongs to one thread until it is released.
        item->value = i;
        ReferencePool::Release(item);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  const ReferencePoolInfo info = ReferencePool::GetInfo<Threaded>();
  EXPECT_EQ(info.acquireCount, kThreads * kRounds);
  EXPECT_EQ(info.releaseCount, kThreads * kRounds);
  EXPECT_EQ(info.usingCount, 0);
  // With nothing in use, each object ever made is waiting in the pool.
  EXPECT_EQ(info.unusedCount, info.addCount);
  // A thread holds one object at a time, so 8 threads never need more than 8 objects for their
  // 16000 rounds.
  EXPECT_LE(info.addCount, kThreads);
}

TEST(ReferencePoolTest, ReferencableDictionaryIsEmptiedOnRelease) {
  using Params = ReferencableDictionary<std::string, std::string>;
  Params* params = Params::Create();
  params->Set("map", "1");
  params->Set("vehicle", "2");
  EXPECT_EQ(params->Count(), 2u);
  // From here on params serves only as an address to compare; its contents belong to the pool.
  ReferencePool::Release(params);

  auto again = Params::CreateScoped();
  EXPECT_EQ(again.get(), params);
  EXPECT_TRUE(again->Empty());
  again->Set("b", "2");
  again->Set("a", "1");
  EXPECT_EQ(again->Items().begin()->first, "a");  // sorted, so written parameters are stable
}

}  // namespace
}  // namespace vengine
