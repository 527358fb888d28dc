// The pause button in the real program, tapped through SDL's event queue: it holds the run where
// a pause makes sense and gives back exactly the run it found.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/World.h"
#include "game/ui/popups/GamePausedPopup.h"
#include "game/world/FollowCamera.h"
#include "RunFixture.h"

using namespace Velmora;

namespace {

class RunPauseTest : public Velmora::testing::RunFixture {
 protected:
  static GamePausedPopup* Paused() {
    return dynamic_cast<GamePausedPopup*>(UIExtension::GetPopup(*GameEntry::UI, GamePausedPopup::FormName));
  }
  int AnalyticsEvents(const std::string& name) const {
    std::ifstream in(_dir / "analytics_firebase.jsonl");
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find("\"" + name + "\"") != std::string::npos;
    return n;
  }
};

}  // namespace

TEST_F(RunPauseTest, APauseWhileTheThrownInVehicleIsInTheAirResumesIntoTheSameStart) {
  ASSERT_TRUE(PlayVehicle(3, GameState::Initialized));  // the Monster Truck is thrown in on map 1
  ASSERT_TRUE(Run()->IsThrowIn());
  Frames(20);  // the in-game view and the loading page have settled
  ASSERT_TRUE(Run()->Vehicle()->IsNotOnGround());
  ASSERT_EQ(Run()->State(), GameState::Initialized);
  ASSERT_TRUE(Tap(View()->PauseButton()));
  ASSERT_TRUE(FramesUntil([] { return Paused() != nullptr; }, 30));
  EXPECT_EQ(Run()->State(), GameState::Paused);
  Frames(30);
  ASSERT_TRUE(Tap(Paused()->ResumeButton()));
  ASSERT_TRUE(FramesUntil([&] { return Run()->State() != GameState::Paused; }, 30));
  EXPECT_EQ(Run()->State(), GameState::Initialized) << "still on its way in";
  ASSERT_TRUE(FramesUntil([&] { return Run()->State() == GameState::Started; }, 600)) << "it lands and the run starts";
  auto* rig = _app->world().FindObjectOfType<FollowCamera>();
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->Target(), &Run()->Vehicle()->sceneObject()) << "the camera follows the vehicle";
}

TEST_F(RunPauseTest, ThePauseButtonDoesNothingDuringTheGameOverWait) {
  Run()->EndRun();
  ASSERT_EQ(Run()->State(), GameState::GameOver);
  Frames(30);
  ASSERT_TRUE(Tap(View()->PauseButton()));
  Frames(10);
  EXPECT_EQ(Paused(), nullptr) << "no pause once the run is over";
  EXPECT_EQ(Run()->State(), GameState::GameOver);
  ASSERT_TRUE(FramesUntil([&] { return Procedure() == "ProcedureSettle"; }, 400));
  Frames(5);
  EXPECT_EQ(AnalyticsEvents("LevelEnd"), 1) << "the run ended once";
}
