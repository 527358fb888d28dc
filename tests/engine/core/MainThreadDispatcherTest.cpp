/*
 * Checks that work queued from other threads runs later on the main thread, and that a component
 * singleton has one instance at a time. Items go into a static queue and wait until World::Tick
 * lets the dispatcher component drain it. The dispatcher must therefore exist in a living world,
 * and its instance goes away with that world.
 */
#include "engine/core/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/ComponentSingleton.h"
#include "engine/core/World.h"

using namespace vengine;

TEST(MainThreadDispatcherTest, WorkerItemsRunOnTheMainThreadInOrder) {
  World world;
  world.CreateObject("Dispatcher")->AddComponent<MainThreadDispatcher>();
  ASSERT_TRUE(MainThreadDispatcher::Exists());
  const auto mainId = std::this_thread::get_id();
  std::vector<int> order;
  bool allOnMain = true;
  // Queued before the worker starts, so it has to come out first.
  MainThreadDispatcher::Enqueue([&] { order.push_back(0); });
  std::thread worker([&] {
    for (int i = 1; i <= 50; ++i) {
      // i is captured by value because the loop moves on long before the item runs.
      MainThreadDispatcher::Enqueue([&, i] {
        order.push_back(i);
        allOnMain = allOnMain && std::this_thread::get_id() == mainId;
      });
    }
  });
  // After the join all 51 items are queued and the worker is gone, so order and allOnMain are
  // touched by the main thread alone.
  worker.join();
  EXPECT_TRUE(order.empty()) << "nothing runs before the drain";
  world.Tick(0.016f);
  ASSERT_EQ(order.size(), 51u);
  for (int i = 0; i <= 50; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
  EXPECT_TRUE(allOnMain);
}

TEST(MainThreadDispatcherTest, ItemEnqueuedDuringDrainRunsInTheSameDrain) {
  World world;
  world.CreateObject("Dispatcher")->AddComponent<MainThreadDispatcher>();
  std::vector<std::string> log;
  MainThreadDispatcher::Enqueue([&] {
    log.push_back("first");
    // Joins the back of the queue, behind "second", which was queued before the drain began.
    MainThreadDispatcher::Enqueue([&] { log.push_back("nested"); });
  });
  MainThreadDispatcher::Enqueue([&] { log.push_back("second"); });
  world.Tick(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "nested"}));
  EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);
}

TEST(MainThreadDispatcherTest, MissingDispatcherRaises) {
  {
    // The block ends the world, and the dispatcher with it, before the checks.
    World world;
    world.CreateObject("Dispatcher")->AddComponent<MainThreadDispatcher>();
  }
  EXPECT_FALSE(MainThreadDispatcher::Exists());
  EXPECT_THROW(MainThreadDispatcher::Instance(), std::runtime_error);
}

namespace {
struct Solo : ComponentSingleton<Solo> {};
}  // namespace

TEST(ComponentSingletonTest, SecondInstanceDestroysItselfAndNextSceneTakesOver) {
  World world;
  world.CreateScene("Game");
  auto* first = world.CreateObject("A")->AddComponent<Solo>();
  auto* second = world.CreateObject("B")->AddComponent<Solo>();
  EXPECT_EQ(Solo::Instance(), first);
  EXPECT_TRUE(second->sceneObject().isDestroyed());
  world.UnloadScene(world.GetScene("Game"));
  // Finishes the deferred unload, so the instance is cleared before the next scene adds its own.
  world.Tick(0.016f);
  EXPECT_EQ(Solo::Instance(), nullptr);
  world.CreateScene("Game");
  auto* third = world.CreateObject("C")->AddComponent<Solo>();
  EXPECT_EQ(Solo::Instance(), third);
}
