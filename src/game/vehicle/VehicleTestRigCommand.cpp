/*
 * Runs one test drive from the command line and turns its outcome into printed text and an exit
 * status. It first decides whether a display is needed, then builds the world and, with a display,
 * a renderer and camera. The launch options are copied into the rig's options together with
 * callbacks for read-out, pedals and frame presentation. RunVehicleTestRig then owns the loop and
 * calls back into this function's locals until the drive ends.
 */
#include "game/vehicle/VehicleTestRigCommand.h"

#include <cstdio>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/app/LaunchOptions.h"
#include "game/vehicle/VehicleRig.h"
#include "game/vehicle/VehicleTestRig.h"

namespace Velmora {

int RunVehicleTestRigCommand(const LaunchOptions& options) {
  const bool pictures = !options.screenshotDir.empty();
  std::unique_ptr<vengine::Platform> platform;
  // Pictures need a renderer, so a screenshot directory brings up the platform even when headless;
  // only a headless run without pictures goes without one.
  if (pictures || !options.headless) {
    vengine::PlatformConfig config;
    config.headless = options.headless;
    config.width = options.headless ? 1280 : 1280;
    config.height = 720;
    platform = vengine::Platform::Create(config);
    if (!platform) {
      std::fprintf(stderr, "velmora: the display or renderer could not be started\n");
      return 1;
    }
  }
  // Declared after the platform and before the render system: locals are destroyed in reverse
  // order, so the render system goes before the world and the renderer it was built on.
  vengine::World world;
  std::unique_ptr<vengine::RenderSystem> render;
  if (platform) {
    render = std::make_unique<vengine::RenderSystem>(world, platform->renderer());
    vengine::SceneObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<vengine::Camera>();
    // Half the view height: 4.5 shows 9 world units from top to bottom, and 16 across at 1280 ×
    // 720.
    camera->orthographicSize = 4.5f;
  }
  if (pictures) std::filesystem::create_directories(options.screenshotDir);

  VehicleTestRigOptions o;
  o.vehicleId = options.vehicleId.value_or(1);
  o.mapId = options.mapId.value_or(1);
  o.autopilot = options.autopilot;
  o.maxLevel = options.maxLevel;
  o.seed = options.seed;
  // Zero or a negative limit keeps the rig's default of 600 seconds.
  if (options.maxRunSeconds > 0.0f) o.maxSeconds = options.maxRunSeconds;
  o.onReadout = [](const std::string& text) {
    std::printf("%s\n\n", text.c_str());
    std::fflush(stdout);
  };
  if (platform && !options.autopilot) {
    // Drive by hand: right arrow or D is gas, left arrow or A the brake.
    vengine::InputState* input = &platform->input();
    o.manualPedals = [input]() -> std::pair<bool, bool> {
      return {input->GetKey(SDLK_RIGHT) || input->GetKey(SDLK_d), input->GetKey(SDLK_LEFT) || input->GetKey(SDLK_a)};
    };
  }
  int frame = 0;
  int shot = 0;
  // Captures locals by reference, which holds because the rig runs to its end inside this
  // function.
  o.perFrame = [&](vengine::SceneObject& vehicle) {
    ++frame;
    if (!platform) return true;
    // Pictures come at frame 20 and then at each multiple of 240, which is 4 s at the default 1/60
    // s frame. The twelfth and last falls on frame 2640, 44 s into the drive.
    if (pictures && (frame == 20 || frame % 240 == 0) && shot < 12) {
      const VehicleRig* rig = vehicle.GetComponent<VehicleRig>();
      const std::string name = rig ? rig->templateName : "vehicle";
      platform->SaveScreenshot((options.screenshotDir / fmt::format("velmora-vehicle-{}-{}.png", name, ++shot)).string());
    }
    platform->PumpEvents();
    platform->Present();
    return !platform->quitRequested();
  };
  const VehicleTestRigResult r = RunVehicleTestRig(world, o);
  if (!r.ok) {
    std::fprintf(stderr, "velmora: test rig: %s\n", r.error.c_str());
    return 2;
  }
  // A drive that ends with the driver down and the tank empty is reported as "driver down", since
  // that is tested first.
  std::printf("vehicle %d map %d%s: %.0f m in %.1f s (%s), top speed %.1f, air time %.1f s\n", o.vehicleId, o.mapId,
              o.maxLevel ? " (max level)" : "", r.distance, r.seconds,
              r.driverDown ? "driver down" : (r.outOfFuel ? "out of fuel" : "time limit"), r.topSpeed, r.airTime);
  return 0;
}

}  // namespace Velmora
