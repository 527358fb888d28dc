/*
 * Tests pools of reusable items that wrap a target object. An item is registered, spawned,
 * unspawned and finally released, and its hooks mark the target so the tests can see what the pool
 * did. Release comes from expiry on real time, from exceeding capacity, from an explicit request
 * or from destroying the pool. The manager keeps pools by item type together with name, so two
 * types may use the same name.
 */
#include "engine/framework/ObjectPoolManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace vengine {
namespace {

// A stand-in for a scene object: records whether the pool destroyed it.
struct FakeObject {
  int id = 0;
  bool active = false;
  bool destroyed = false;
  bool destroyedAtShutdown = false;
};

// The hooks only set flags on the target and never free it, so a test can still inspect an object
// after its release.
struct FakeItem : ObjectBase {
  static FakeItem* Create(FakeObject* target, std::string name = "") {
    auto* item = ReferencePool::Acquire<FakeItem>();
    item->Initialize(std::move(name), target);
    return item;
  }
  // The cast holds because items here are always initialized with a FakeObject.
  FakeObject* Object() const { return static_cast<FakeObject*>(Target()); }
  void OnSpawn() override { Object()->active = true; }
  void OnUnspawn() override { Object()->active = false; }
  void Release(bool isShutdown) override {
    Object()->destroyed = true;
    Object()->destroyedAtShutdown = isShutdown;
  }
};

// A separate type gets separate pools. The inherited Create would still build a FakeItem, so items
// of this type are acquired and initialized by hand.
struct OtherItem : FakeItem {};

class ObjectPoolManagerTest : public ::testing::Test {
 protected:
  std::vector<FakeObject> objects = std::vector<FakeObject>(8);  // outlives the pools
  // Members are destroyed in reverse order, so the manager goes while the objects its items point
  // to still exist.
  ObjectPoolManager manager;
  // The vector is never resized, so the pointers handed to items stay valid; indexes run from 0 to
  // 7.
  FakeObject* Obj(int i) { return &objects[static_cast<size_t>(i)]; }
};

TEST_F(ObjectPoolManagerTest, UnspawnedItemIsSpawnedAgain) {
  auto* pool = manager.CreateSingleSpawnObjectPool<FakeItem>("Coins");
  ASSERT_NE(pool, nullptr);
  EXPECT_FALSE(pool->CanSpawn());
  EXPECT_EQ(pool->Spawn(), nullptr);

  // Passing true registers the item as already spawned, which also runs its spawn hook.
  ASSERT_TRUE(pool->Register(FakeItem::Create(Obj(0)), true));
  EXPECT_TRUE(Obj(0)->active);
  EXPECT_FALSE(pool->CanSpawn()) << "a single-spawn item in use cannot be spawned twice";

  // Unspawn identifies the item by its target, not by the item pointer.
  pool->Unspawn(Obj(0));
  EXPECT_FALSE(Obj(0)->active);
  FakeItem* again = pool->Spawn();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Target(), Obj(0));
  EXPECT_TRUE(Obj(0)->active);
}

TEST_F(ObjectPoolManagerTest, MultiSpawnItemsCanBeSharedAndSpawnByName) {
  auto* pool = manager.CreateMultiSpawnObjectPool<FakeItem>("Signs");
  pool->Register(FakeItem::Create(Obj(0), "big"), false);
  pool->Register(FakeItem::Create(Obj(1), "small"), false);
  EXPECT_EQ(pool->Spawn("small")->Target(), Obj(1));
  EXPECT_EQ(pool->Spawn("small")->Target(), Obj(1));
  // Both spawns returned the same shared item, so its count is 2; index 1 is the one registered
  // second.
  EXPECT_EQ(pool->GetAllObjectInfos()[1].spawnCount, 2);
  EXPECT_EQ(pool->Spawn("none"), nullptr);
}

TEST_F(ObjectPoolManagerTest, UnusedItemsExpireOnRealTime) {
  auto* pool = manager.CreateSingleSpawnObjectPool<FakeItem>("Fuel", ObjectPoolBase::kDefaultCapacity, 10.0f);
  pool->Register(FakeItem::Create(Obj(0)), false);
  pool->Register(FakeItem::Create(Obj(1)), true);  // in use: never released
  // Arguments are game time, then real time. After 6 s the unused item is below its 10 s limit;
  // the next 5 s make 11 and it goes.
  manager.Update(0.0f, 6.0f);
  EXPECT_EQ(pool->Count(), 2);
  // Game time stopped (paused) does not stop expiry: it runs on real time.
  manager.Update(0.0f, 5.0f);
  EXPECT_EQ(pool->Count(), 1);
  EXPECT_TRUE(Obj(0)->destroyed);
  EXPECT_FALSE(Obj(0)->destroyedAtShutdown);
  EXPECT_FALSE(Obj(1)->destroyed);
}

TEST_F(ObjectPoolManagerTest, ReleaseAboveCapacityTakesLowestPriorityThenOldest) {
  // Capacity is 2, but four items fit because items in use are not released. The one-second
  // updates space out the registrations and add up to 4 s, far from the 100 s expiry.
  auto* pool = manager.CreateSingleSpawnObjectPool<FakeItem>("Gold", 2, 100.0f);
  for (int i = 0; i < 4; ++i) {
    pool->Register(FakeItem::Create(Obj(i)), true);
    manager.Update(0.0f, 1.0f);
  }
  pool->SetPriority(Obj(0), 5);
  pool->SetLocked(Obj(3), true);
  for (int i = 0; i < 4; ++i) pool->Unspawn(Obj(i));
  // Two of the four must go. Item 3 is locked and item 0 has priority 5, which leaves 1 and 2.
  pool->Release();
  EXPECT_EQ(pool->Count(), 2);
  EXPECT_FALSE(Obj(0)->destroyed) << "higher priority stays";
  EXPECT_TRUE(Obj(1)->destroyed);
  EXPECT_TRUE(Obj(2)->destroyed);
  EXPECT_FALSE(Obj(3)->destroyed) << "locked items are never released";

  // Ignores capacity and priority: item 0 goes although the count already fits, and only the lock
  // keeps item 3.
  pool->ReleaseAllUnused();
  EXPECT_TRUE(Obj(0)->destroyed);
  EXPECT_EQ(pool->Count(), 1);
}

TEST_F(ObjectPoolManagerTest, RegisterAndUnspawnMistakesAreLogged) {
  auto* pool = manager.CreateSingleSpawnObjectPool<FakeItem>("Errors");
  ScopedLogCapture log;
  ASSERT_TRUE(pool->Register(FakeItem::Create(Obj(0)), false));
  // A second item for a target that is already registered. The pool takes ownership only when
  // Register succeeds.
  FakeItem* duplicate = FakeItem::Create(Obj(0));
  EXPECT_FALSE(pool->Register(duplicate, false));
  ReferencePool::Release(duplicate);  // refused: still ours
  pool->Unspawn(Obj(0));              // not in use
  pool->Unspawn(Obj(5));              // unknown
  // One error each for the duplicate, the idle item and the unknown target. The repeated pool name
  // is tried after this count.
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_EQ(pool->Count(), 1);
  EXPECT_EQ(manager.CreateSingleSpawnObjectPool<FakeItem>("Errors"), nullptr);
}

TEST_F(ObjectPoolManagerTest, DestroyByItemTypeReleasesEveryItemOfThoseTypesOnly) {
  auto* a = manager.CreateSingleSpawnObjectPool<FakeItem>("A");
  auto* b = manager.CreateSingleSpawnObjectPool<FakeItem>("B");
  auto* other = manager.CreateSingleSpawnObjectPool<OtherItem>("A");
  a->Register(FakeItem::Create(Obj(0)), true);
  b->Register(FakeItem::Create(Obj(1)), false);
  auto* otherItem = ReferencePool::Acquire<OtherItem>();
  otherItem->Initialize("", Obj(2));
  other->Register(otherItem, true);

  EXPECT_EQ(manager.GetObjectPool<FakeItem>("B"), b);
  EXPECT_EQ(manager.GetAllObjectPools().size(), 3u);
  // Without a name, the call destroys the pools of that item type and returns how many there were.
  EXPECT_EQ(manager.DestroyObjectPool<FakeItem>(), 2);
  EXPECT_TRUE(Obj(0)->destroyed) << "items in use go too";
  // Destroying a pool releases items with the shutdown flag set, unlike expiry.
  EXPECT_TRUE(Obj(0)->destroyedAtShutdown);
  EXPECT_TRUE(Obj(1)->destroyed);
  EXPECT_FALSE(Obj(2)->destroyed);
  EXPECT_FALSE(manager.HasObjectPool<FakeItem>("A"));
  EXPECT_TRUE(manager.HasObjectPool<OtherItem>("A"));
  // A fresh pool of the same name can be created for the next run.
  EXPECT_NE(manager.CreateSingleSpawnObjectPool<FakeItem>("A"), nullptr);

  EXPECT_TRUE(manager.DestroyObjectPool<OtherItem>("A"));
  EXPECT_TRUE(Obj(2)->destroyed);
  manager.Shutdown();
  EXPECT_EQ(manager.Count(), 0);
}

}  // namespace
}  // namespace vengine
