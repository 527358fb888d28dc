/*
 * Sets up two small physics scenes in code and can run either on its own. The builders share one
 * signature, so they can be registered under scene asset names or called directly by the
 * command-line runner. The runner creates a platform and a fresh world, builds the chosen scene,
 * then steps it at a fixed rate, printing one reading per simulated second until the frame limit
 * or a quit request.
 */
#include "game/devtools/DeveloperScenes.h"

#include <cstdio>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/framework/SceneComponent.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/app/AssetUtil.h"
#include "game/devtools/BridgeTest.h"
#include "game/devtools/Test.h"

namespace Velmora {
namespace {

void AddCamera(vengine::World& world, vengine::Vector2 centre, float size) {
  vengine::SceneObject* camera = world.CreateObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->transform().SetPosition(vengine::Vector3{centre.x, centre.y, -10});
  camera->AddComponent<vengine::Camera>()->orthographicSize = size;
}

// The floor is a single edge 100 units long, centred on x = 0, at height y.
void AddFloor(vengine::World& world, float y) {
  vengine::SceneObject* floor = world.CreateObject("Floor");
  floor->SetTag("Ground");
  floor->SetLayer(vengine::Physics2D::kGroundLayer);
  floor->AddComponent<vengine::EdgeCollider2D>()->SetPoints({{-50, y}, {50, y}});
}

}  // namespace

bool BuildTestScene(vengine::World& world, vengine::Scene&, std::string&) {
  AddCamera(world, {0, 2}, 5);
  AddFloor(world, -2);
  vengine::SceneObject* box = world.CreateObject("SpinningBox");
  box->transform().SetPosition(vengine::Vector3{0, 2, 0});
  auto* body = box->AddComponent<vengine::Rigidbody2D>();
  // Without gravity the box stays at its start height instead of dropping to the floor at −2.
  body->SetGravityScale(0.0f);
  box->AddComponent<vengine::BoxCollider2D>()->SetSize({1, 1});
  box->AddComponent<Test>();
  return true;
}

bool BuildBridgeTestScene(vengine::World& world, vengine::Scene&, std::string&) {
  AddCamera(world, {6, 0}, 6);
  vengine::SceneObject* bridge = world.CreateObject("BridgeTest");
  bridge->transform().SetPosition(vengine::Vector3{0, 0, 0});
  bridge->AddComponent<BridgeTest>();
  vengine::SceneObject* crate = world.CreateObject("Crate");
  // With BridgeTest's defaults, plank 4 is centred at x = 4 × 1.48 + 0.1 = 6.02, so the crate
  // falls almost onto its middle.
  crate->transform().SetPosition(vengine::Vector3{6, 3, 0});
  crate->AddComponent<vengine::Rigidbody2D>();
  crate->AddComponent<vengine::BoxCollider2D>()->SetSize({1, 1});
  return true;
}

void RegisterDeveloperScenes() {
  vengine::SceneComponent::RegisterSceneBuilder(AssetUtil::GetSceneAsset("Test"), &BuildTestScene);
  vengine::SceneComponent::RegisterSceneBuilder(AssetUtil::GetSceneAsset("BridgeTest"), &BuildBridgeTestScene);
}

// Returns 0 after a normal end or a quit request, 1 when no platform could be created, 2 for an
// unknown scene name and 3 when the builder fails. The name is checked first, so a typing error
// opens no window.
int RunDeveloperSceneCommand(const LaunchOptions& options) {
  const bool bridge = options.developerScene == "BridgeTest";
  if (!bridge && options.developerScene != "Test") {
    std::fprintf(stderr, "velmora: --scene takes Test or BridgeTest, not '%s'\n", options.developerScene.c_str());
    return 2;
  }
  vengine::PlatformConfig config;
  config.headless = options.headless;
  auto platform = vengine::Platform::Create(config);
  if (!platform) return 1;
  vengine::World world;
  // Physics and rendering hold on to the world, so they are declared after it and destroyed before
  // it.
  vengine::PhysicsWorld physics(world);
  vengine::RenderSystem render(world, platform->renderer());
  vengine::Scene* scene = world.CreateScene(options.developerScene);
  std::string error;
  if (!(bridge ? BuildBridgeTestScene(world, *scene, error) : BuildTestScene(world, *scene, error))) {
    std::fprintf(stderr, "velmora: %s\n", error.c_str());
    return 3;
  }
  // An explicit count wins, even 0, which skips the loop. Otherwise a headless run stops after 600
  // frames, 10 simulated seconds, because it has no window to close, and a windowed run gets −1,
  // meaning no limit.
  const std::int64_t frames = options.frames >= 0 ? options.frames : (options.headless ? 600 : -1);
  for (std::int64_t frame = 1; frames < 0 || frame <= frames; ++frame) {
    platform->PumpEvents();
    if (platform->quitRequested()) break;
    // The step doesn't depend on real time, so frame 60 is always simulated second 1 and readings
    // from separate runs can be compared.
    world.Tick(1.0f / 60.0f);
    if (frame % 60 == 0) {
      if (bridge) {
        const auto* crate = world.Find("Crate");
        std::printf("t=%llds crate y=%.2f\n", static_cast<long long>(frame / 60),
                    crate ? static_cast<double>(crate->transform().position().y) : 0.0);
      } else {
        const auto* box = world.Find("SpinningBox");
        const auto* body = box ? box->GetComponent<vengine::Rigidbody2D>() : nullptr;
        std::printf("t=%llds spin=%.1f deg/s\n", static_cast<long long>(frame / 60),
                    body ? static_cast<double>(body->angularVelocity()) : 0.0);
      }
      std::fflush(stdout);
    }
    // Taken on the last frame, before it is presented. With no frame limit, frame never equals −1,
    // so no picture is saved; quitting early also skips it.
    if (!options.screenshotDir.empty() && frame == frames) {
      std::filesystem::create_directories(options.screenshotDir);
      platform->SaveScreenshot((options.screenshotDir / fmt::format("scene-{}.png", options.developerScene)).string());
    }
    platform->Present();
  }
  return 0;
}

}  // namespace Velmora
