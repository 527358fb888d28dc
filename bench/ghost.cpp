// What the ghost adds to a frame of a run: the controller's step (recording the player's vehicle
// ten times a second), the drawing of a raced ghost (chassis, wheels and driver in their grey look,
// plus its flag) and the HUD's gap to it, on the software renderer at 1920x1080, with the camera on
// the ghost so every part is drawn. The vehicle is a shipped one driving with gas held; the raced
// ghost is a minute of that same drive. Each iteration is one frame at 60 frames a second: the
// screen is cleared and a full-screen sky copied over it first, as a frame draws its world before
// the ghost; that, the physics step and the rest of the frame are outside the timing. Reports the
// p50 and p95 of a frame's ghost work (the HUD label apart and all together) and the bytes the
// raced ghost, the live recording and the ghost's painted pictures hold.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"
#include "game/data/VehicleData.h"
#include "game/run/GhostController.h"
#include "game/run/GhostRenderer.h"
#include "game/ui/game/GhostGapLabel.h"
#include "game/vehicle/VehicleEntity.h"
#include "game/vehicle/VehicleTemplate.h"
#include "game/vehicle/VehicleTestRig.h"

namespace {

using Velmora::GameState;

struct Drive {
  std::unique_ptr<vengine::Platform> platform;
  vengine::World world;
  std::unique_ptr<vengine::PhysicsWorld> physics = std::make_unique<vengine::PhysicsWorld>(world);
  Velmora::VehicleEntity* vehicle = nullptr;
  float startX = 0.0f;
  float time = 0.0f;

  Drive() {
    vengine::Log::SetEnabled(false);
    vengine::PlatformConfig config;
    config.headless = true;
    config.width = 1920;
    config.height = 1080;
    platform = vengine::Platform::Create(config);
    vengine::Physics2D::IgnoreLayerCollision(vengine::Physics2D::kPlayerLayer, vengine::Physics2D::kPlayerLayer);
    vengine::SceneObject* road = world.CreateObject("Road");
    road->SetLayer(vengine::Physics2D::kGroundLayer);
    road->transform().SetPosition({20000.0f, -1.0f, 0.0f});
    road->AddComponent<vengine::BoxCollider2D>()->SetSize({40000.0f, 2.0f});
    std::string error;
    auto data = Velmora::PrepareShippedVehicle(1, false, error);
    vengine::SceneObject* car = Velmora::VehicleTemplate::BuildFromFile(world, data->_templateName, error);
    data->SetPosition({2.0f, 2.0f, 0.0f});
    data->_fuelConsumptionPerSecond = 0.0f;
    vehicle = car->AddComponent<Velmora::VehicleEntity>();
    vehicle->OnInit({});
    vehicle->OnShow(std::any(std::static_pointer_cast<Velmora::EntityData>(data)));
    for (int i = 0; i < 120; ++i) world.Tick(1.0f / 60.0f);  // land
    vehicle->Gas();
    startX = vehicle->transform().position().x;
  }

  float Distance() const { return (vehicle->transform().position().x - startX) * 1.31f; }
  void Frame() {
    world.Tick(1.0f / 60.0f);
    time += 1.0f / 60.0f;
  }
};

void BM_GhostFrame(benchmark::State& state) {
  Drive d;
  if (!d.platform) {
    state.SkipWithError("no headless platform");
    return;
  }
  // A minute of driving becomes the raced ghost.
  vengine::SceneObject* recorderObject = d.world.CreateObject("Recorder");
  auto* recorder = recorderObject->AddComponent<Velmora::GhostController>();
  recorder->Link(nullptr, recorderObject->AddComponent<Velmora::GhostRenderer>());
  for (int f = 0; f < 3600; ++f) {
    d.Frame();
    recorder->Step(GameState::Started, d.time, d.Distance(), d.vehicle);
  }
  Velmora::GhostRecording minute = recorder->Recording();
  d.world.Destroy(recorderObject);  // one ghost controller a scene
  d.world.Tick(0.0f);

  vengine::SceneObject* ghostObject = d.world.CreateObject("Ghost");
  auto* ghost = ghostObject->AddComponent<Velmora::GhostController>();
  auto* renderer = ghostObject->AddComponent<Velmora::GhostRenderer>();
  ghost->Link(nullptr, renderer);
  d.world.Tick(0.0f);  // the ghost objects start
  ghost->Race(minute);
  d.time = 0.0f;

  vengine::SceneObject* cameraObject = d.world.CreateObject("Camera");
  auto* camera = cameraObject->AddComponent<vengine::Camera>();
  camera->orthographicSize = 4.0f;
  camera->SetViewportSize({1920.0f, 1080.0f});
  vengine::Renderer& r = d.platform->renderer();
  vengine::RenderContext context{r, *camera};
  std::vector<Velmora::GhostPose> poses;
  // The HUD's gap to the ghost, where the game's HUD has it (top centre).
  vengine::UISystem ui(d.world, r);
  Velmora::GhostRenderer::DefineArt(r.sprites());
  // What a frame draws before the ghost: the screen cleared, then a full-screen sky copied over it.
  vengine::SpriteDefinition skyArt;
  skyArt.width = 1920;
  skyArt.height = 1080;
  skyArt.draw = [](vengine::PixelCanvas& c) {
    c.FillRoundedRect({0, 0, 1920, 1080}, 0, vengine::Paint::Vertical(vengine::Hex(0x4FA8E8), vengine::Hex(0xBFE6FA)));
  };
  r.sprites().Define("bench/sky", std::move(skyArt));
  const vengine::Sprite* sky = r.sprites().Get("bench/sky");
  vengine::SceneObject* canvas = vengine::UIFactory::CreateCanvas(d.world, "Hud", 0);
  Velmora::GhostGapLabel::Create(canvas, {0.5f, 1.0f}, {0.0f, -230.0f});

  std::vector<double> us, recordUs, hudUs, totalUs;
  for (auto* v : {&us, &recordUs, &hudUs, &totalUs}) v->reserve(1 << 16);
  for (auto _ : state) {
    state.PauseTiming();
    d.Frame();
    if (d.time > minute.Duration()) d.time = 0.0f;  // race the minute again
    minute.PosesAt(d.time, poses);
    cameraObject->transform().SetPosition({poses[0].x, poses[0].y, -10.0f});
    r.BeginFrame();
    r.Clear(vengine::Hex(0x7EC8F0));
    if (sky) r.DrawSprite(*sky, {0.0f, 0.0f, 1920.0f, 1080.0f});
    state.ResumeTiming();

    const auto start = std::chrono::steady_clock::now();
    ghost->Step(GameState::Started, d.time, d.Distance(), d.vehicle);
    const auto recorded = std::chrono::steady_clock::now();
    renderer->Draw(context);
    const auto drawn = std::chrono::steady_clock::now();
    ui.Layout();
    ui.Draw();
    const auto end = std::chrono::steady_clock::now();
    recordUs.push_back(std::chrono::duration<double, std::micro>(recorded - start).count());
    hudUs.push_back(std::chrono::duration<double, std::micro>(end - drawn).count());
    us.push_back(std::chrono::duration<double, std::micro>(drawn - start).count());
    totalUs.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  for (auto* v : {&us, &recordUs, &hudUs, &totalUs}) std::sort(v->begin(), v->end());
  if (!us.empty()) {
    // The ghost itself (recording and drawing); the HUD's gap label apart, and all together.
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p95_us"] = us[us.size() * 95 / 100];
    state.counters["record_p95_us"] = recordUs[recordUs.size() * 95 / 100];
    state.counters["hud_p50_us"] = hudUs[hudUs.size() / 2];
    state.counters["hud_p95_us"] = hudUs[hudUs.size() * 95 / 100];
    state.counters["with_hud_p95_us"] = totalUs[totalUs.size() * 95 / 100];
  }
  state.counters["ghost_KiB"] = static_cast<double>(minute.MemoryBytes()) / 1024.0;
  state.counters["recording_KiB"] = static_cast<double>(ghost->Recording().MemoryBytes()) / 1024.0;
  state.counters["parts"] = static_cast<double>(minute.PartCount());
  // The ghost's own painted pictures (its parts and flag in the ghost's look).
  state.counters["pictures_KiB"] = static_cast<double>(renderer->PictureBytes()) / 1024.0;
  // At the most: a raced ghost and a recording both full.
  state.counters["max_KiB"] =
      2.0 * Velmora::GhostRecording::MaxSamples * (2 + 3 * minute.PartCount()) * sizeof(std::int32_t) / 1024.0;
}
BENCHMARK(BM_GhostFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
