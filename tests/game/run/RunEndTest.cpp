// The end of a run in the real program: it comes in the frame the tank runs dry, the engine
// falls silent before the settlement, the settlement names the real cause, and the run's first tip
// sounds from the sound group that holds it.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/framework/sound/SoundAgent.h"
#include "engine/framework/sound/SoundComponent.h"
#include "engine/framework/sound/SoundGroup.h"
#include "engine/ui/Text.h"
#include "game/app/AssetUtil.h"
#include "game/app/Constant.h"
#include "game/audio/SoundConstant.h"
#include "game/data/VehicleData.h"
#include "game/ui/settle/SettlePopup.h"
#include "game/vehicle/VehicleFuelEngine.h"
#include "game/run/GameTips.h"
#include "game/ui/GamePlayTipsPopup.h"
#include "engine/framework/UIComponent.h"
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

TEST_F(RunEndTest, TheTipAtTheStartOfARunPlaysItsSoundFromTheSoundGroup) {
  // The run has just started and its "reach level" tip is on its way in: the sound module's own
  // reports say what played and from where.
  const std::string tipSound = AssetUtil::GetSoundAsset(Constant::Sound::TextPopup);
  std::vector<std::string> played;
  std::vector<std::string> failed;
  const int ok = GameEntry::Sound->AddPlaySoundSuccessHandler([&](const vengine::PlaySoundSuccessEventArgs& e) {
    played.push_back(e.soundAssetName + " in " + (e.soundAgent ? e.soundAgent->soundGroup().name() : "?"));
  });
  const int bad = GameEntry::Sound->AddPlaySoundFailureHandler(
      [&](const vengine::PlaySoundFailureEventArgs& e) { failed.push_back(e.soundAssetName + ": " + e.errorMessage); });
  // A new player's first run may show the tilt tip right after the level tip: each tip plays once.
  std::set<const GamePlayTipsPopup*> tips;
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    for (vengine::UIForm* form : GameEntry::UI->GetAllLoadedUIForms()) {
      if (auto* tip = dynamic_cast<const GamePlayTipsPopup*>(form->Logic())) tips.insert(tip);
    }
  }
  GameEntry::Sound->RemoveHandler(ok);
  GameEntry::Sound->RemoveHandler(bad);
  ASSERT_FALSE(tips.empty()) << "the run's first tip came";
  EXPECT_EQ(std::count(played.begin(), played.end(), tipSound + " in " + Constant::SoundGroup::Sound),
            static_cast<std::ptrdiff_t>(tips.size()));
  EXPECT_TRUE(failed.empty()) << failed.front();
}
