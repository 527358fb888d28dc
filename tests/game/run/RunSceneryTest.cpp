// The road's scenery in a real run, met the way a player meets it: the Countryside's drawn road
// has a spinning sign by the start, a ring of coins over a crest and an arc of coins over the
// next, paid like road coins; the River's bridges have water under them and a rotten plank that
// falls away after the vehicle drove over it.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer2D.h"
#include "game/data/MapComponent.h"
#include "game/world/BackgroundController.h"
#include "game/world/Bridge.h"
#include "game/world/CollectableItem.h"
#include "game/world/BridgeController.h"
#include "game/world/DestoryInTimeWhenTouched.h"
#include "game/world/Water.h"
#include "RunFixture.h"

using namespace Velmora;

namespace {

class RunSceneryTest : public Velmora::testing::RunFixture {
 protected:
  /// Leaves the run for the menu and plays `mapId` (bought if need be).
  bool PlayMap(int mapId) {
    GameEntry::Currency->Add(CurrencyType::Gold, 1000000, false, 1, true, 0);
    GameEntry::Map->UnlockMap(mapId);
    GameEntry::Map->Select(mapId);
    return PlayVehicle(GameEntry::Vehicle->GetSelectedVehicle()->Id);
  }
  static bool OnScreen(const vengine::RenderComponent* r) {
    vengine::RectF bounds;
    return r && vengine::Camera::Main() && r->GetWorldBounds(bounds) && vengine::Camera::Main()->IsVisible(bounds);
  }
};

/// The coins under the named scenery object of the live road, and which of them the car took.
struct SceneryCoins {
  std::vector<vengine::Ref<CollectableItem>> coins;
  std::vector<bool> taken;

  explicit SceneryCoins(const char* name) {
    if (vengine::SceneObject* o = vengine::World::Current()->Find(name)) {
      for (CollectableItem* c : o->GetComponentsInChildren<CollectableItem>(true)) coins.emplace_back(c);
    }
    taken.assign(coins.size(), false);
  }
  /// Called every frame: the coins go with their segment once it is far behind.
  void Watch() {
    for (std::size_t i = 0; i < coins.size(); ++i) taken[i] = taken[i] || (coins[i] && coins[i]->Touched());
  }
  int Taken() const { return static_cast<int>(std::count(taken.begin(), taken.end(), true)); }
};

}  // namespace

TEST_F(RunSceneryTest, TheCountrysideShowsASpinningSignAndPaysItsRingAndArcOfCoinsLikeRoadCoins) {
  vengine::SceneObject* sign = vengine::World::Current()->Find("SpinningSign");
  ASSERT_NE(sign, nullptr);
  vengine::Transform* hub = sign->transform().Find("Wheel");
  ASSERT_NE(hub, nullptr);
  vengine::SceneObject* wheel = &hub->sceneObject();
  SceneryCoins ring("GoldRing");
  ASSERT_EQ(ring.coins.size(), 8u);
  const vengine::Vector3 centre = vengine::World::Current()->Find("GoldRing")->transform().position();
  for (const auto& coin : ring.coins) {
    EXPECT_NEAR((coin->transform().position() - centre).Length(), 1.6f, 0.01f) << "the ring stands around its centre";
  }
  const int goldBefore = Run()->Vehicle()->PickedUp().gold;

  bool signSeen = false;
  const float turn0 = wheel->transform().localRotation();
  for (int i = 0; i < 60 * 8; ++i) {
    DriveFrame();
    ring.Watch();
    signSeen = signSeen || OnScreen(wheel->GetComponent<vengine::MeshRenderer2D>());
  }
  EXPECT_TRUE(signSeen) << "the sign is drawn";
  EXPECT_NE(wheel->transform().localRotation(), turn0) << "and turns";
  // The arc lies on the next segment: it is on the road by now.
  SceneryCoins arc("GoldArc");
  ASSERT_EQ(arc.coins.size(), 7u);
  for (int i = 0; i < 60 * 20 && Run()->Vehicle()->transform().position().x < 125.0f; ++i) {
    DriveFrame();
    ring.Watch();
    arc.Watch();
  }
  ASSERT_GT(Run()->Vehicle()->transform().position().x, 125.0f) << "past the arc";

  EXPECT_GE(ring.Taken(), 2) << "the car drives through the ring's lower coins";
  EXPECT_GE(arc.Taken(), 2) << "and along the arc";
  const int touched = ring.Taken() + arc.Taken();
  // Every touched coin paid once, like the road's own (whose pick-ups are counted here too).
  EXPECT_GE(Run()->Vehicle()->PickedUp().gold - goldBefore, touched * 5);
}

TEST_F(RunSceneryTest, TheRiversFirstBridgeHasWaterBelowAndARottenPlankThatFallsAwayAfterTheCarCrossed) {
  ASSERT_TRUE(PlayMap(4)) << Procedure() << " " << (Run() ? static_cast<int>(Run()->State()) : -1);
  ASSERT_EQ(GameEntry::Map->GetSelectedMapInfo()->Id, 4);
  auto bridged = [] { return BridgeController::Instance() && !BridgeController::Instance()->bridges().empty(); };
  for (int i = 0; i < 60 * 30 && !bridged(); ++i) DriveFrame();
  ASSERT_TRUE(bridged()) << "a bridge within half a minute of the start";
  Bridge* bridge = BridgeController::Instance()->bridges().front().get();
  ASSERT_NE(bridge, nullptr);
  Water* water = bridge->water();
  DestoryInTimeWhenTouched* plank = bridge->crumblingPlank();
  ASSERT_NE(water, nullptr);
  ASSERT_NE(plank, nullptr);
  vengine::Ref<vengine::SceneObject> plankObject(&plank->sceneObject());
  const float bridgeEnd = bridge->transform().position().x + bridge->BlockWidth() * bridge->blockCount();

  bool waterSeen = false, touched = false;
  for (int i = 0; i < 60 * 60 && Run()->Vehicle()->transform().position().x < bridgeEnd + 2.0f; ++i) {
    DriveFrame();
    waterSeen = waterSeen || OnScreen(water->sceneObject().GetComponent<vengine::MeshRenderer2D>());
    touched = touched || (plankObject && plank->Touched());
  }
  ASSERT_GT(Run()->Vehicle()->transform().position().x, bridgeEnd) << "the car crossed the bridge";
  EXPECT_TRUE(waterSeen) << "the water under the bridge is drawn";
  EXPECT_TRUE(touched) << "the car drove over the rotten plank";
  // Five seconds after the touch it fades out and goes; the rest of the bridge stays (unless the
  // road has moved on and taken the whole bridge with its segment meanwhile).
  const vengine::Ref<Bridge> bridgeRef(bridge);
  ASSERT_TRUE(FramesUntil([&] { return !plankObject; }, 60 * 8));
  EXPECT_EQ(Run()->State(), GameState::Started);
  if (Bridge* still = bridgeRef.get()) {
    EXPECT_EQ(still->crumblingPlank(), nullptr);
  }
}
