// The follow camera rig in a ticking world: where its target sits on screen while it lags.

#include "game/world/FollowCamera.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

using namespace Velmora;

namespace {

/// The target's height on screen, as a fraction of the view from the bottom.
float ScreenHeightOf(const vengine::SceneObject& target, const vengine::SceneObject& camera, float size) {
  return (target.transform().position().y - camera.transform().position().y + size) / (2.0f * size);
}

}  // namespace

TEST(FollowCameraTest, TheTargetRidesAtScreenYAndTheLagNeverSinksItBelowMinScreenY) {
  vengine::World world;
  vengine::SceneObject* camera = world.CreateObject("Main Camera");
  camera->AddComponent<vengine::Camera>()->orthographicSize = 4.0f;
  auto* rig = camera->AddComponent<FollowCamera>();
  rig->ScreenY = 0.55f;
  rig->MinScreenY = 0.52f;
  vengine::SceneObject* target = world.CreateObject("Vehicle");
  rig->SetTarget(target);
  rig->Snap();
  EXPECT_NEAR(ScreenHeightOf(*target, *camera, 4.0f), 0.55f, 1e-4f);
  rig->YDamping = 2.0f;
  // A fall into a dip: 15 units a second for a second, then a climb out of it.
  float lowest = 1.0f;
  for (int i = 0; i < 100; ++i) {
    vengine::Vector3 p = target->transform().position();
    p.y += (i < 50 ? -15.0f : 10.0f) / 50.0f;
    target->transform().SetPosition(p);
    world.Tick(0.02f);
    lowest = std::min(lowest, ScreenHeightOf(*target, *camera, 4.0f));
  }
  EXPECT_GE(lowest, 0.52f - 1e-4f);
  EXPECT_LT(lowest, 0.54f) << "the lag still shows while it falls";
}
