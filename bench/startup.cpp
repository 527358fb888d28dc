// Start-up of a returning player, headless:
//   BM_StartupToMain             composing the start scene to the first frame in the main menu
//                                procedure (tables loaded, catalogues initialised), nothing drawn
//   BM_StartupToFirstDrawnMenu   the whole program as a window would start it: platform, systems,
//                                start scene, every frame drawn at 1920x1080 by the software
//                                renderer, until the first main-menu frame is presented

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/framework/ProcedureComponent.h"
#include "game/app/AppComponent.h"
#include "game/app/GameApp.h"
#include "game/app/GameEntry.h"
#include "game/app/StartScene.h"
#include "game/app/procedures/SceneProcedures.h"
#include "support/ScratchDir.h"

namespace {

int RunToMain(const std::filesystem::path& dir) {
  vengine::World world;
  Velmora::LaunchOptions options;
  options.headless = true;
  options.dataDir = dir;
  Velmora::StartScene::Build(world, options);
  int frames = 0;
  while (frames < 1000) {
    world.Tick(1.0f / 60);
    ++frames;
    auto* proc = Velmora::GameEntry::Procedure;
    if (proc && dynamic_cast<Velmora::ProcedureMain*>(proc->CurrentProcedure())) break;
  }
  return frames;
}

void BM_StartupToMain(benchmark::State& state) {
  vengine::Log::SetEnabled(false);
  Velmora::AppComponent::SetDeterministic(true);
  const vengine::test::ScratchDir scratch("velmora-bench-startup");
  const std::filesystem::path dir = scratch.Path();
  RunToMain(dir);  // first launch: the player becomes a returning one
  int frames = 0;
  for (auto _ : state) frames = RunToMain(dir);
  state.counters["frames"] = frames;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartupToMain)->Unit(benchmark::kMillisecond);

int LaunchToFirstDrawnMenu(const std::filesystem::path& dir) {
  Velmora::LaunchOptions options;
  options.headless = true;
  options.drawEveryFrame = true;
  options.dataDir = dir;
  options.language = "en";
  Velmora::GameApp app(options);
  bool inMenu = false;
  if (!app.Init([&](std::string_view name) { inMenu = name == "ProcedureMain"; })) return -1;
  int frames = 0;
  // The frame that enters the menu procedure also lays out and presents the menu.
  while (!inMenu && frames < 1000) {
    app.Frame();
    ++frames;
  }
  return inMenu ? frames : -1;
}

void BM_StartupToFirstDrawnMenu(benchmark::State& state) {
  vengine::Log::SetEnabled(false);
  const vengine::test::ScratchDir scratch("velmora-bench-startup-drawn");
  const std::filesystem::path dir = scratch.Path();
  RunToMain(dir);  // first launch: the player becomes a returning one
  int frames = 0;
  for (auto _ : state) {
    frames = LaunchToFirstDrawnMenu(dir);
    if (frames < 0) {
      state.SkipWithError("the launch never reached the main menu");
      break;
    }
  }
  state.counters["frames"] = frames;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartupToFirstDrawnMenu)->Unit(benchmark::kMillisecond);

}  // namespace
