/*
 * Drives an event bus with two pooled event types, from subscription through delivery to the
 * event's return to the pool. Fire queues an event for the next Update, while FireNow delivers it
 * before returning. The fixture owns the bus and the list of seen values, and Record joins the two
 * with a handler. A subscription lasts as long as its handle, so the tests keep each handle in a
 * local. The pool is shared by the whole process, so tests that count pooled objects empty it
 * first.
 */
#include "engine/framework/EventBus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace vengine {
namespace {

// Objects of this type are reused, so Clear has to reset each payload field; a field added here
// needs a line there too.
struct ScoreEventArgs final : GameEventArgs {
  static int EventId() { return EventIdOf<ScoreEventArgs>(); }
  int Id() const override { return EventId(); }
  void Clear() override {
    value = 0;
    tag.clear();
  }
  // Overwrites both fields of a possibly reused object. The caller owns the result until it is
  // passed to Fire or FireNow; an event that is not fired must be handed to
  // ReferencePool::Release.
  static ScoreEventArgs* Create(int v, std::string t = {}) {
    auto* e = ReferencePool::Acquire<ScoreEventArgs>();
    e->value = v;
    e->tag = std::move(t);
    return e;
  }
  int value = 0;
  std::string tag;
};

struct OtherEventArgs final : GameEventArgs {
  int Id() const override { return EventIdOf<OtherEventArgs>(); }
  void Clear() override { value = 0; }
  int value = 0;
};

class EventBusTest : public ::testing::Test {
 protected:
  // Subscriptions are locals of the test bodies, so they end before the bus and the list their
  // handlers write to.
  EventBus bus;
  std::vector<int> seen;
  // The returned handle must be kept: dropping it ends the subscription at once, and seen stays
  // empty.
  Subscription Record() {
    return bus.Subscribe<ScoreEventArgs>([this](const EventSender&, const ScoreEventArgs& e) { seen.push_back(e.value); });
  }
};

TEST(EventIdTest, DistinctPerTypeAndStable) {
  EXPECT_NE(EventIdOf<ScoreEventArgs>(), EventIdOf<OtherEventArgs>());
  EXPECT_EQ(EventIdOf<ScoreEventArgs>(), ScoreEventArgs::EventId());
  // The lookup by runtime type must agree with the template, or the same event would get two ids.
  EXPECT_EQ(EventIdOfType(typeid(ScoreEventArgs)), EventIdOf<ScoreEventArgs>());
}

TEST_F(EventBusTest, QueuedEventsArriveInFiringOrderOnNextUpdate) {
  auto sub = Record();
  bus.Fire(1, ScoreEventArgs::Create(10));
  bus.Fire(1, ScoreEventArgs::Create(20));
  EXPECT_TRUE(seen.empty()) << "Fire must not deliver before Update";
  EXPECT_EQ(bus.QueuedCount(), 2);
  bus.Update(0.016f, 0.016f);
  EXPECT_EQ(seen, (std::vector<int>{10, 20}));
  // A second Update with nothing fired in between must leave the size at 2, which shows that
  // delivery empties the queue.
  bus.Update(0.016f, 0.016f);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(EventBusTest, ArgumentsReturnToPoolClearedAfterDelivery) {
  // Events left over from other tests would spoil both the count of 1 and the pointer comparison
  // below.
  ReferencePool::RemoveAll<ScoreEventArgs>();
  const ScoreEventArgs* delivered = nullptr;
  auto sub = bus.Subscribe<ScoreEventArgs>([&](const EventSender& sender, const ScoreEventArgs& e) {
    // Keeps the address for comparison only; the object is back in the pool once Update returns.
    delivered = &e;
    // any_cast needs the exact stored type: the literal 42 is held as int, and asking for another
    // type would throw.
    EXPECT_EQ(std::any_cast<int>(sender), 42);
    EXPECT_EQ(e.tag, "first");
  });
  bus.Fire(42, ScoreEventArgs::Create(5, "first"));
  bus.Update(0, 0);
  ASSERT_NE(delivered, nullptr);
  EXPECT_EQ(ReferencePool::GetInfo<ScoreEventArgs>().unusedCount, 1);
  ScoreEventArgs* reused = ScoreEventArgs::Create(6);
  EXPECT_EQ(reused, delivered);
  EXPECT_TRUE(reused->tag.empty()) << "a reused event carries only the new payload";
  ReferencePool::Release(reused);
}

TEST_F(EventBusTest, EventsFiredDuringDeliveryWaitForNextUpdate) {
  auto sub = bus.Subscribe<ScoreEventArgs>([this](const EventSender&, const ScoreEventArgs& e) {
    seen.push_back(e.value);
    // Each delivery queues the next value: 1 fires 2, 2 fires 3, and 3 stops the chain. An Update
    // that also drained newly queued events would give 1, 2, 3 at the first call instead of one
    // value per call.
    if (e.value < 3) bus.Fire({}, ScoreEventArgs::Create(e.value + 1));
  });
  bus.Fire({}, ScoreEventArgs::Create(1));
  bus.Update(0, 0);
  EXPECT_EQ(seen, (std::vector<int>{1}));
  bus.Update(0, 0);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  bus.Update(0, 0);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

// Traced: event 1 runs first, which removes itself and second, so second is skipped and third
// still runs. Event 2 finds only third. That gives first, third, third and a final count of 1.
TEST_F(EventBusTest, UnsubscribingDuringDeliveryIsSafe) {
  std::vector<std::string> calls;
  // Declared ahead of first so that the lambda can capture it by reference; it receives its real
  // subscription before anything is fired.
  Subscription second;
  Subscription first = bus.Subscribe<ScoreEventArgs>([&](const EventSender&, const ScoreEventArgs&) {
    calls.push_back("first");
    first.Reset();   // itself
    second.Reset();  // and the next one, before it runs
  });
  second = bus.Subscribe<ScoreEventArgs>([&](const EventSender&, const ScoreEventArgs&) { calls.push_back("second"); });
  auto third = bus.Subscribe<ScoreEventArgs>([&](const EventSender&, const ScoreEventArgs&) { calls.push_back("third"); });
  bus.Fire({}, ScoreEventArgs::Create(1));
  bus.Fire({}, ScoreEventArgs::Create(2));
  bus.Update(0, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "third"}));
  EXPECT_EQ(bus.Count(ScoreEventArgs::EventId()), 1);
}

TEST_F(EventBusTest, HandlerSubscribedDuringDeliveryMissesCurrentEvent) {
  std::vector<Subscription> late;
  auto sub = bus.Subscribe<ScoreEventArgs>([&](const EventSender&, const ScoreEventArgs&) {
    // The vector keeps the new subscription alive after the handler returns, and the empty check
    // stops the second event from adding another recorder.
    if (late.empty()) late.push_back(Record());
  });
  bus.FireNow({}, ScoreEventArgs::Create(1));
  EXPECT_TRUE(seen.empty());
  bus.FireNow({}, ScoreEventArgs::Create(2));
  EXPECT_EQ(seen, (std::vector<int>{2}));
}

TEST_F(EventBusTest, DestroyedSubscriptionStopsDelivery) {
  {
    auto sub = Record();
    bus.FireNow({}, ScoreEventArgs::Create(1));
    bus.Fire({}, ScoreEventArgs::Create(2));  // queued while subscribed, delivered after close
  }
  // Handlers are looked up at delivery, not when Fire is called, so the queued 2 finds nobody.
  bus.Update(0, 0);
  EXPECT_EQ(seen, (std::vector<int>{1}));
  EXPECT_EQ(bus.Count(ScoreEventArgs::EventId()), 0);
}

TEST_F(EventBusTest, ExplicitUnsubscribeAndUnknownToken) {
  auto sub = Record();
  EXPECT_TRUE(bus.Check(ScoreEventArgs::EventId(), sub.Token()));
  EXPECT_TRUE(bus.Unsubscribe(ScoreEventArgs::EventId(), sub.Token()));
  EXPECT_FALSE(sub.IsActive());
  // Capture starts after the successful call, so the single warning belongs to the repeated
  // Unsubscribe with the same token.
  ScopedLogCapture log;
  EXPECT_FALSE(bus.Unsubscribe(ScoreEventArgs::EventId(), sub.Token()));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  bus.FireNow({}, ScoreEventArgs::Create(1));
  EXPECT_TRUE(seen.empty());
}

TEST_F(EventBusTest, SubscriptionOutlivingBusAndDetach) {
  // Lives outside the block so that it still exists when the local bus is destroyed.
  Subscription kept;
  {
    EventBus local;
    kept = local.Subscribe<ScoreEventArgs>([](const EventSender&, const ScoreEventArgs&) {});
    Subscription detached = local.Subscribe<ScoreEventArgs>([](const EventSender&, const ScoreEventArgs&) {});
    // Detach gives up the handle's control without removing the handler, hence the count of 2 on
    // the next line.
    detached.Detach();
    EXPECT_EQ(local.Count(ScoreEventArgs::EventId()), 2);
  }
  EXPECT_FALSE(kept.IsActive());
  kept.Reset();  // bus is gone: nothing happens
}

TEST_F(EventBusTest, OnlyHandlersOfTheEventIdAreCalled) {
  auto sub = Record();
  int others = 0;
  auto otherSub = bus.Subscribe<OtherEventArgs>([&](const EventSender&, const OtherEventArgs&) { ++others; });
  bus.Fire({}, ReferencePool::Acquire<OtherEventArgs>());
  bus.Update(0, 0);
  EXPECT_EQ(others, 1);
  EXPECT_TRUE(seen.empty());
}

TEST_F(EventBusTest, FireFromSeveralThreadsDeliversEverything) {
  constexpr int kThreads = 6;
  constexpr int kPerThread = 500;
  // Starts at -1 because each thread's first value is 0 and must pass the strictly increasing
  // check.
  std::vector<int> perThreadLast(kThreads, -1);
  bool ordered = true;
  int count = 0;
  // The state touched here needs no lock: handlers run on the thread that calls Update, which is
  // the drainer until it is joined and this thread afterwards. The sender carries the producer's
  // index.
  auto sub = bus.Subscribe<ScoreEventArgs>([&](const EventSender& sender, const ScoreEventArgs& e) {
    const int t = std::any_cast<int>(sender);
    if (e.value <= perThreadLast[t]) ordered = false;
    perThreadLast[t] = e.value;
    ++count;
  });
  std::atomic<bool> done{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < kPerThread; ++i) bus.Fire(t, ScoreEventArgs::Create(i));
    });
  }
  std::thread drainer([&] {
    while (!done.load()) bus.Update(0, 0);
  });
  for (auto& th : threads) th.join();
  // Set only after the producers have finished; the drainer may still exit with events queued.
  done = true;
  drainer.join();
  // Collects what the drainer left behind; without it the count could fall short of 6 * 500 =
  // 3000.
  bus.Update(0, 0);
  EXPECT_EQ(count, kThreads * kPerThread);
  EXPECT_TRUE(ordered) << "events of one thread must arrive in that thread's firing order";
}

TEST_F(EventBusTest, ShutdownReleasesQueuedEventsUndelivered) {
  ReferencePool::RemoveAll<ScoreEventArgs>();
  auto sub = Record();
  bus.Fire({}, ScoreEventArgs::Create(1));
  // Shutdown drops the queue but returns its event to the pool, so the unused count is 1 although
  // no handler ran.
  bus.Shutdown();
  bus.Update(0, 0);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(ReferencePool::GetInfo<ScoreEventArgs>().unusedCount, 1);
}

}  // namespace
}  // namespace vengine
