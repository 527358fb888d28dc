// The end of a run in the real program: it comes in the frame the tank runs dry, the engine
// falls silent before the settlement, and the settlement names the real cause.

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/data/VehicleData.h"
#include "game/ui/settle/SettlePopup.h"
#include "game/vehicle/VehicleFuelEngine.h"
#include "game/run/GameTips.h"
#include "RunFixture.h"

using namespace Velmora;

using RunEndTest = Velmora::testing::RunFixture;

TEST_F(RunEndTest, TheRunEndsInTheFrameTheTankRunsDry) {
  VehicleEntity* vehicle = Run()->Vehicle();
  vehicle->Data->_remainFuel = vehicle->Data->_fuelConsumptionPerSecond * 0.1f;  // a tenth of a second left
  int frames = 0;
  while (vehicle->FuelAmount() > 0.0f && frames < 120) {
    DriveFrame();
    ++frames;
  }
  ASSERT_LE(vehicle->FuelAmount(), 0.0f);
  EXPECT_EQ(Run()->State(), GameState::GameOver) << "over in the same frame";
  EXPECT_EQ(Run()->EndReason(), "out_of_fuel");
}

TEST_F(RunEndTest, TheEngineStopsBeforeTheSettlementAndATimeLimitIsNamedAsSuch) {
  for (int i = 0; i < 60; ++i) DriveFrame();
  auto* engine = Run()->Vehicle()->sceneObject().GetComponent<VehicleFuelEngine>();
  ASSERT_TRUE(engine->EngineSound().has_value()) << "the engine runs";
  Run()->EndRun();  // what --max-run-seconds does
  ASSERT_TRUE(FramesUntil([&] { return Procedure() == "ProcedureSettle"; }, 400));
  EXPECT_FALSE(engine->EngineSound().has_value()) << "silent under the settlement";
  SettlePopup* settle = nullptr;
  ASSERT_TRUE(FramesUntil([&] {
    settle = dynamic_cast<SettlePopup*>(UIExtension::GetPopup(*GameEntry::UI, SettlePopup::FormName));
    return settle != nullptr;
  }, 120));
  EXPECT_EQ(settle->ReasonText()->text, GameTips::Text("UI/Game/TimeUp"));
  EXPECT_NE(settle->ReasonText()->text, GameTips::Text("UI/Game/OutOfFuel"));
}
