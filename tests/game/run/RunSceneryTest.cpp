// The road's scenery in a real run, met the way a player meets it: the River's bridges have
// water under them and a rotten plank that falls away after the vehicle drove over it.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer2D.h"
#include "game/data/MapComponent.h"
#include "game/world/Bridge.h"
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

}  // namespace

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
  // Five seconds after the touch it fades out and goes; the rest of the bridge stays.
  ASSERT_TRUE(FramesUntil([&] { return !plankObject; }, 60 * 8));
  EXPECT_EQ(Run()->State(), GameState::Started);
  EXPECT_EQ(bridge->crumblingPlank(), nullptr);
}
