// The developer test scenes build and behave.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/framework/SceneComponent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/app/AssetUtil.h"
#include "game/devtools/DeveloperScenes.h"

using namespace Velmora;

// Checks that the developer scenes are registered under their asset names and that they work once
// built. Each scene is built into a bare world with physics attached and then ticked at 60 steps
// per second, after which objects are found by name and their state is compared.
TEST(DeveloperScenesTest, RegisteredUnderTheirSceneNamesAndTheBridgeHoldsTheCrate) {
  RegisterDeveloperScenes();
  EXPECT_TRUE(vengine::SceneComponent::HasSceneBuilder(AssetUtil::GetSceneAsset("Test")));
  EXPECT_TRUE(vengine::SceneComponent::HasSceneBuilder(AssetUtil::GetSceneAsset("BridgeTest")));

  vengine::World world;
  vengine::PhysicsWorld physics(world);
  std::string error;
  ASSERT_TRUE(BuildBridgeTestScene(world, *world.CreateScene("BridgeTest"), error)) << error;
  // Four simulated seconds give the crate time to fall and settle. The height limits then catch
  // both a crate that fell through and one that did not drop.
  for (int i = 0; i < 240; ++i) world.Tick(1.0f / 60.0f);
  const auto* crate = world.Find("Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_GT(crate->transform().position().y, -1.5f) << "the crate rests on the planks";
  EXPECT_LT(crate->transform().position().y, 3.0f) << "and fell onto them";
}

TEST(DeveloperScenesTest, TestSceneSpinsItsBox) {
  vengine::World world;
  vengine::PhysicsWorld physics(world);
  std::string error;
  ASSERT_TRUE(BuildTestScene(world, *world.CreateScene("Test"), error)) << error;
  // One simulated second under torque.
  for (int i = 0; i < 60; ++i) world.Tick(1.0f / 60.0f);
  const auto* box = world.Find("SpinningBox");
  ASSERT_NE(box, nullptr);
  EXPECT_GT(box->GetComponent<vengine::Rigidbody2D>()->angularVelocity(), 0.0f) << "the torque turns it counter-clockwise";
}
