// Fuel cans, gold spots and milestone signs placed on real ground segments.

#include <gtest/gtest.h>

#include <vector>

#include "engine/framework/ObjectPoolComponent.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/ChainCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/app/GameEntry.h"
#include "game/world/CollectableItem.h"
#include "game/world/DistanceFollower.h"
#include "game/world/FuelController.h"
#include "game/world/GoldController.h"
#include "game/world/MilestoneController.h"
#include "game/world/MilestoneSignboard.h"
#include "game/world/WorldText.h"
#include "WorldFixture.h"

using namespace Velmora;

TEST(GoldSpotTest, ValuesAndDenominations) {
  const GoldCoefficients k{10, 1, 20, 0};
  struct Case {
    int spot;
    std::vector<int> coins;
  };
  // The coins add up to 10, 50 and 90 for spots 1, 3 and 5.
  const std::vector<Case> cases = {{1, {5, 5}}, {3, {25, 25}}, {5, {25, 25, 25, 5, 5, 5}}};
  for (const auto& c : cases) EXPECT_EQ(GoldController::Denominations(GoldController::SpotValue(k, c.spot)), c.coins);
  // Largest coins first: two 500s leave 40, a 25 leaves 15, and three 5s finish it.
  EXPECT_EQ(GoldController::Denominations(1040), (std::vector<int>{500, 500, 25, 5, 5, 5}));
  EXPECT_EQ(GoldController::Denominations(3), (std::vector<int>{5})) << "the last coin may be worth more";
}

namespace {

// Gives each test a world with the services the placers use and a straight road, so that expected
// positions can be worked out by hand. A test makes a placer, runs its Generate routine for a
// segment id and the segment's right end, then looks at the items it finds in the world.
class RoadItemsTest : public Velmora::testing::WorldFixture {
 protected:
  RoadItemsTest() {
    auto* services = world.CreateObject("Services");
    services->AddComponent<GameEntry>();
    services->AddComponent<vengine::ObjectPoolComponent>();
    Step();  // the registry fills
    // A flat road from x = 0 to 200 at height 2.
    auto* road = world.CreateObject("Road");
    road->SetTag("Ground");
    road->SetLayer(vengine::Physics2D::kGroundLayer);
    auto* chain = road->AddComponent<vengine::ChainCollider2D>();
    chain->SetPoints({{200, 2}, {0, 2}});
  }
  // GameEntry keeps state outside the world, so it is cleared after each test. This body runs
  // before the base class is destroyed, while the world still exists.
  ~RoadItemsTest() override { GameEntry::ResetForTests(); }

  // Spot n is due at startX + n * spacingWorld: with 0 and 30 the spots lie at 30, 60 and 90. Both
  // values must be set before Generate runs.
  template <typename T>
  T* Placer(float startX, float spacingWorld) {
    auto* o = world.CreateObject(typeid(T).name());
    auto* p = o->AddComponent<T>();
    p->startX = startX;
    p->distance = spacingWorld;
    return p;
  }

  // Items may be counted only after this returns, since Generate waits before it is done when a
  // spot is due.
  void RunToEnd(vengine::Component& owner, vengine::Routine routine) {
    owner.StartRoutine(std::move(routine));
    Step(30);  // past the 0.3 s wait
  }
};

}  // namespace

TEST_F(RoadItemsTest, SegmentBeforeTheNextSpotPlacesNothingAndDoesNotWait) {
  auto* fuel = Placer<FuelController>(0, 90);
  // The first can is due at 90, beyond the segment's end at 80.
  fuel->StartRoutine(fuel->Generate(1, {80, 0, 0}));
  EXPECT_EQ(world.routines().Count(), 0) << "nothing due: the routine ends at once";
  EXPECT_EQ(fuel->Count(), 1);
}

TEST_F(RoadItemsTest, FuelCansStandOnTheGroundAndGoBackWithTheirSegment) {
  auto* fuel = Placer<FuelController>(0, 30);
  RunToEnd(*fuel, fuel->Generate(7, {100, 2, 0}));
  EXPECT_EQ(fuel->PlacedCount(7), 3);  // 30, 60, 90
  // Count is the number of the next spot, not of the cans placed: it starts at 1 and three cans
  // bring it to 4.
  EXPECT_EQ(fuel->Count(), 4);
  auto cans = world.FindObjectsOfType<CollectableItem>();
  ASSERT_EQ(cans.size(), 3u);
  EXPECT_NEAR(cans[0]->transform().position().y, 2.0f + 1.3f, 1e-3) << "on the ground the ray found";
  // The segment id given to Generate is the key that takes the same cans off the road again.
  fuel->Depose(7);
  EXPECT_TRUE(world.FindObjectsOfType<CollectableItem>().empty());
  fuel->Depose(99);  // unknown: nothing
  fuel->ResetState();
  EXPECT_EQ(fuel->Count(), 1);
}

TEST_F(RoadItemsTest, GoldSpotMovesRightOffAFuelCanAndFollowsTheGround) {
  // The can has to stand before the gold is generated, because the gold spot gives way to a can it
  // finds on the road.
  auto* fuel = Placer<FuelController>(0, 90);
  RunToEnd(*fuel, fuel->Generate(1, {100, 2, 0}));
  auto* gold = Placer<GoldController>(0, 30);
  gold->coefficients = {10, 1, 20, 0};
  gold->ResetState();
  // Spots 1 and 2 at 30 and 60; spot 3 is due at 90 where the can stands.
  RunToEnd(*gold, gold->Generate(1, {95, 2, 0}));
  std::vector<float> xs;
  for (auto* item : world.FindObjectsOfType<CollectableItem>()) {
    // Cans are CollectableItems as well and would otherwise be counted among the coins.
    if (item->ItemType() == CollectableItemType::Gold) xs.push_back(item->transform().position().x);
  }
  ASSERT_FALSE(xs.empty());
  const float last = *std::max_element(xs.begin(), xs.end());
  EXPECT_GE(last, 93.0f) << "spot 3 moved right of the can at 90";
}

namespace {
// The vehicle's side of a pick-up, counting what it was handed.
class CountingCollector : public vengine::Component, public IItemCollector {
 public:
  int gold = 0;
  int calls = 0;
  bool Collect(const ICollectableItem& item) override {
    // Counts every hand-over, so a coin credited twice would show even if its value did not.
    ++calls;
    gold += item.ItemValue();
    return true;
  }
};
}  // namespace

TEST_F(RoadItemsTest, ACoinIsTakenOnlyByAPartOfACollectorAndReturnsToItsPoolOnce) {
  auto* gold = Placer<GoldController>(0, 30);
  gold->coefficients = {10, 1, 20, 0};
  RunToEnd(*gold, gold->Generate(1, {40, 0, 0}));
  auto coins = world.FindObjectsOfType<CollectableItem>();
  ASSERT_EQ(coins.size(), 2u);  // spot 1: two 5s
  // Copied by value, so both boxes are put at the same place whatever happens to the coin in
  // between.
  const vengine::Vector3 at = coins[0]->transform().position();
  auto box = [&](vengine::SceneObject& o) {
    o.SetTag("Player");
    o.transform().SetPosition(at);
    // Without gravity the body stays at the coin instead of falling towards the road.
    o.AddComponent<vengine::Rigidbody2D>()->SetGravityScale(0.0f);
    o.AddComponent<vengine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
  };
  // A loose piece tagged "Player" that belongs to no vehicle: the coin stays on the road.
  box(*world.CreateObject("Loose"));
  Step(5);
  EXPECT_FALSE(coins[0]->Touched());
  // A vehicle's wheel (its own body, a child of the vehicle's root) drives into the coin.
  auto* car = world.CreateObject("Car");
  auto* collector = car->AddComponent<CountingCollector>();
  // The collector sits on the parent while the wheel has the collider, so the coin must look up
  // the hierarchy to find it.
  auto* wheel = world.CreateObject("Wheel", &car->transform());
  box(*wheel);
  // Long enough for the touched coin to go back to its pool, with the wheel still in place to
  // trigger it again.
  Step(80);
  EXPECT_EQ(collector->calls, 1) << "credited once although the wheel stayed on it";
  EXPECT_EQ(collector->gold, 5);
  EXPECT_EQ(gold->PlacedCount(1), 1);
  EXPECT_EQ(world.FindObjectsOfType<CollectableItem>().size(), 1u) << "the touched coin went back to its pool";
}

TEST_F(RoadItemsTest, SignCelebratesOnceAndComesBackUnpassed) {
  auto* signs = Placer<MilestoneController>(0, 50);
  // Signs stand 50 units apart but count in steps of 500: those at 50 and 100 read 500M and 1000M,
  // and the next, at 150, is past the segment's end at 120.
  signs->levelDistance = 500;
  RunToEnd(*signs, signs->Generate(2, {120, 0, 0}));
  auto boards = world.FindObjectsOfType<MilestoneSignboard>();
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(boards[0]->sceneObject().GetComponentInChildren<WorldText>()->text, "500M");
  EXPECT_EQ(boards[1]->sceneObject().GetComponentInChildren<WorldText>()->text, "1000M");
  // The world owns it, as every object of a scene: its components are in the world's frame lists.
  vengine::SceneObject* player = world.CreateObject("P");
  player->SetTag("Player");
  auto* otherCollider = player->AddComponent<vengine::BoxCollider2D>();
  // Called directly, so the result does not depend on a physics step or on where the player is.
  boards[0]->OnTriggerEnter2D(*otherCollider);
  EXPECT_TRUE(boards[0]->Finished());
  EXPECT_TRUE(boards[0]->sceneObject().transform().Find("Effect")->sceneObject().activeSelf());
  boards[0]->OnTriggerEnter2D(*otherCollider);  // rolled back and forth: still once
  // The board's pointer is still used after this: the sign is put away, not destroyed, and must be
  // ready to celebrate again at its next place.
  signs->Depose(2);
  EXPECT_FALSE(boards[0]->Finished());
  EXPECT_FALSE(boards[0]->sceneObject().transform().Find("Effect")->sceneObject().activeSelf());
}

TEST(DistanceFollowerTest, StaysAtMostItsDistanceBehind) {
  vengine::World world;
  auto* follower = world.CreateObject("F")->AddComponent<DistanceFollower>();
  follower->_distance = 10;
  auto* target = world.CreateObject("T");
  target->transform().SetPosition(vengine::Vector2{25, 0});
  // Setting the target moves the follower at once, to 25 - 10 = 15, without a call to Follow.
  follower->SetFollower(target);
  EXPECT_FLOAT_EQ(follower->transform().position().x, 15);
  target->transform().SetPosition(vengine::Vector2{12, 0});
  // The target has turned back to 12, and 12 - 10 = 2 lies behind the follower, which never moves
  // back and so stays at 15.
  follower->Follow();
  EXPECT_FLOAT_EQ(follower->transform().position().x, 15);
  follower->ResetState();
  EXPECT_FLOAT_EQ(follower->transform().position().x, 0);
}
