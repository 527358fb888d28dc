/*
 * Follows the engine sound from idle through gas and release to its end, by Stop or by destroying
 * the vehicle. The engine holds a serial number once its sound plays, and the tests use it to find
 * the agent whose pitch and volume they read.
 */
#include <gtest/gtest.h>

#include "engine/framework/sound/SoundComponent.h"
#include "game/app/GameEntry.h"
#include "game/audio/VelmoraSoundGroups.h"
#include "game/vehicle/VehicleFuelEngine.h"
#include "game/vehicle/VehicleFixture.h"

namespace Velmora::testing {
namespace {

class EngineSoundTest : public VehicleFixture {
 protected:
  void SetUp() override {
    // The null device needs no sound hardware; it is chosen before the component is created.
    vengine::SoundComponent::SetDeviceOptions({"null", ""});
    vengine::SceneObject* root = world.CreateObject("Root");
    sound = root->AddComponent<vengine::SoundComponent>();
    ASSERT_TRUE(AddVelmoraSoundGroups(*sound));
    GameEntry::Sound = sound;
  }
  // The component belongs to the test's world, so the global pointer must not outlive it.
  void TearDown() override { GameEntry::Sound = nullptr; }

  // Null while the engine has no serial yet, and also when no agent plays that serial.
  vengine::SoundAgent* EngineAgent(VehicleFuelEngine* engine) {
    return engine->EngineSound() ? sound->FindSoundAgent(*engine->EngineSound()) : nullptr;
  }

  vengine::SoundComponent* sound = nullptr;
};

TEST_F(EngineSoundTest, LoopsQuietlyAtIdleEasesUpOnGasAndStopsWithTheVehicle) {
  VehicleEntity* jeep = ShowJeep(JeepData(), {0.0f, 50.0f});
  auto* engine = jeep->sceneObject().GetComponent<VehicleFuelEngine>();
  // Waits at most 10 frames for the serial, so a sound that never starts fails the assert instead
  // of hanging.
  for (int i = 0; i < 10 && !engine->EngineSound(); ++i) Frame();
  vengine::SoundAgent* agent = EngineAgent(engine);
  ASSERT_NE(agent, nullptr) << "the engine sound was never reported playing";
  EXPECT_TRUE(agent->Loop());
  EXPECT_NEAR(agent->VolumeInSoundGroup(), 0.1f, 1e-5f);
  EXPECT_NEAR(agent->Pitch(), 1.0f, 1e-5f);

  jeep->Gas();
  Frame();
  EXPECT_NEAR(agent->Pitch(), 1.005f, 1e-5f);          // 1 % of the way to 1.5
  EXPECT_NEAR(agent->VolumeInSoundGroup(), 0.102f, 1e-5f);  // 1 % of the way to 0.3
  Frame(299);
  // After 300 frames 0.99^300, about 5 %, of the way is left: pitch near 1.475, volume near 0.29.
  EXPECT_GT(agent->Pitch(), 1.45f);
  EXPECT_GT(agent->VolumeInSoundGroup(), 0.28f);
  jeep->ReleaseGas();
  const float before = agent->Pitch();
  Frame();
  EXPECT_NEAR(agent->Pitch(), before + (1.0f - before) * 0.01f, 1e-5f);  // eases back, no jump

  const int serial = *engine->EngineSound();
  jeep->Stop();
  Frame();
  EXPECT_EQ(sound->FindSoundAgent(serial), nullptr);
}

TEST_F(EngineSoundTest, AVehicleTakenOffTheRoadTakesItsEngineSoundWithIt) {
  VehicleEntity* jeep = ShowJeep(JeepData(), {0.0f, 50.0f});
  auto* engine = jeep->sceneObject().GetComponent<VehicleFuelEngine>();
  for (int i = 0; i < 10 && !engine->EngineSound(); ++i) Frame();
  ASSERT_TRUE(engine->EngineSound());
  // Copied now, because the engine is destroyed with the jeep.
  const int serial = *engine->EngineSound();
  world.Destroy(&jeep->sceneObject());
  Frame(2);
  EXPECT_EQ(sound->FindSoundAgent(serial), nullptr);
}

}  // namespace
}  // namespace Velmora::testing
