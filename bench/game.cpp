// The whole game under the autopilot, headless at 1920x1080, as a player's run plays it:
//   BM_RunSimulated    frames of a run without drawing; sim_x = simulated seconds per wall second
//   BM_RunDrawn        frames of a run drawn by the software renderer (time = ms per drawn frame;
//                      p50_ms / p95_ms of single frames)
//   BM_RunGrowth       one long undrawn run: median frame of its first and of its last minute
//   BM_RunPeakMemory   peak resident memory (VmHWM) of `velmora --headless --autopilot --runs 1`
//   BM_RunDrawnPeakMemory  the same of three drawn runs of 25 s (`--draw-every-frame`)
//
// The same figures from the command line:
//   time velmora --headless --autopilot --runs 1 --max-run-seconds 300 --summary
//   velmora --headless --autopilot --runs 1 --max-run-seconds 20 --draw-every-frame   (timed: ms/frame)

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "RunningGame.h"
#include "engine/core/Log.h"
#include "game/app/AppComponent.h"
#include "game/app/GameApp.h"
#include "game/app/GameEntry.h"
#include "game/app/RunSession.h"
#include "engine/core/World.h"
#include "game/devtools/GMComponent.h"
#include "game/run/GameController.h"
#include "game/data/GameComponent.h"
#include "game/vehicle/DeadFromHeadHit.h"
#include "game/vehicle/VehicleEnergyPart.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/vehicle/VehicleEntity.h"
#include "support/ScratchDir.h"

extern char** environ;

using velmora_bench::RunningGame;

namespace {

/// Runs the game binary once and returns its peak resident set in KiB (0 when it failed).
long PeakResidentKiB(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return 0;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
  return usage.ru_maxrss;  // Linux: KiB
}

/// This process's own VmHWM in KiB (0 when unknown).
long OwnPeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

/// Peak resident memory of one launch of the game with `options` after the headless autopilot
/// ones, on a fresh data folder, as the counter VmHWM_MiB.
void PeakMemory(benchmark::State& state, const std::vector<std::string>& options) {
  const vengine::test::ScratchDir scratch("velmora-bench-memory");
  const std::filesystem::path dir = scratch.Path();
  long kib = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    std::vector<std::string> args{VELMORA_BINARY, "--headless", "--autopilot", "--data-dir", dir.string()};
    args.insert(args.end(), options.begin(), options.end());
    kib = PeakResidentKiB(args);
    if (kib == 0) {
      state.SkipWithError("the game binary failed or could not be started");
      break;
    }
    // The child is spawned from this process, and Linux carries the spawning process's peak over
    // into the child's: the figure is the game's own only while this process stayed smaller.
    if (OwnPeakResidentKiB() >= kib) {
      state.SkipWithError("this process outgrew the game; run the memory benchmarks on their own");
      break;
    }
  }
  std::filesystem::remove_all(dir);
  state.counters["VmHWM_MiB"] = static_cast<double>(kib) / 1024.0;
}

void BM_RunPeakMemory(benchmark::State& state) { PeakMemory(state, {"--runs", "1", "--max-run-seconds", "120"}); }
// Three drawn runs: the first run's pictures, then the ghost's, then a run like every later one.
void BM_RunDrawnPeakMemory(benchmark::State& state) {
  PeakMemory(state, {"--runs", "3", "--max-run-seconds", "25", "--draw-every-frame"});
}
// First, while this process is still small (see above).
BENCHMARK(BM_RunPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunDrawnPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The q-quantile (0..1) of `values` in their unit; sorts a copy.
double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0.0;
  const auto k = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
  return values[k];
}

/// Wall time of one frame of the game in seconds.
double TimedFrame(Velmora::GameApp& app) {
  const auto t0 = std::chrono::steady_clock::now();
  app.Frame();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

/// CPU time of this thread for one frame of the game in seconds: a frame this short is mostly
/// measured against other work on a shared machine otherwise.
double CpuTimedFrame(Velmora::GameApp& app) {
  timespec t0{}, t1{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
  app.Frame();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
  return static_cast<double>(t1.tv_sec - t0.tv_sec) + static_cast<double>(t1.tv_nsec - t0.tv_nsec) * 1e-9;
}

void RunFrames(benchmark::State& state, bool draw) {
  RunningGame game(draw ? "drawn" : "simulated", draw);
  if (!game.inRun()) {
    state.SkipWithError(("the run did not start; stopped in " + game.procedure()).c_str());
    return;
  }
  std::int64_t frames = 0, outside = 0;
  std::vector<double> times, cpuTimes;
  times.reserve(static_cast<std::size_t>(state.max_iterations));
  cpuTimes.reserve(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    timespec c0{}, c1{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
    times.push_back(TimedFrame(game.app()));
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
    cpuTimes.push_back(static_cast<double>(c1.tv_sec - c0.tv_sec) + static_cast<double>(c1.tv_nsec - c0.tv_nsec) * 1e-9);
    ++frames;
    if (!game.inRun()) ++outside;
  }
  // Each frame is 1/60 s of game time: as a rate this is simulated seconds per wall second.
  state.counters["sim_x"] = benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
  state.counters["p50_ms"] = Quantile(times, 0.50) * 1e3;
  state.counters["p95_ms"] = Quantile(times, 0.95) * 1e3;
  state.counters["max_ms"] = Quantile(times, 1.0) * 1e3;
  // The worst frame in this thread's CPU time: a hitch of the game's own, not of the machine.
  state.counters["cpu_max_ms"] = Quantile(cpuTimes, 1.0) * 1e3;
  // Frames spent in the settlement or menu (the run ended early) would make the figure wrong.
  state.counters["outside_run"] = static_cast<double>(outside);
}

void BM_RunSimulated(benchmark::State& state) { RunFrames(state, false); }
// 6000 frames: 100 s of driving.
BENCHMARK(BM_RunSimulated)->Iterations(6000)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_RunDrawn(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_RunDrawn)->Iterations(300)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

/// Lifts a vehicle that is stuck (a pit the autopilot cannot climb out of, or lying on its roof)
/// upright onto the road `ahead` metres further on: every body of the vehicle turns about the
/// chassis and moves by the same offset, so the joints keep their shape, and comes to rest.
void CarryOver(Velmora::VehicleEntity& vehicle, float ahead) {
  if (!vehicle.Body()) return;
  const vengine::Vector2 from = vehicle.Body()->position();
  vengine::Vector2 to{from.x + ahead, from.y + 15.0f};
  const vengine::RaycastHit2D hit = vengine::Physics2D::Raycast({to.x, from.y + 80.0f}, {0.0f, -1.0f}, 200.0f);
  if (hit && hit.tag == Velmora::DeadFromHeadHit::GroundTag) to.y = hit.point.y + 3.0f;
  const float turn = -vehicle.Body()->rotation();
  const float c = std::cos(turn * 3.14159265f / 180.0f), s = std::sin(turn * 3.14159265f / 180.0f);
  for (vengine::Rigidbody2D* body : vehicle.sceneObject().GetComponentsInChildren<vengine::Rigidbody2D>()) {
    const vengine::Vector2 r = body->position() - from;
    body->SetPosition(to + vengine::Vector2{c * r.x - s * r.y, s * r.x + c * r.y});
    body->SetRotation(body->rotation() + turn);
    body->SetVelocity({});
    body->SetAngularVelocity(0.0f);
  }
}

/// One long run without drawing on each map: a frame late in the run must cost what one early in
/// it did. The driver cannot fall and the tank is kept full (the developer panel's invincibility
/// and a fill every frame), and a vehicle that made less than 20 m in five seconds is carried 50 m
/// on over what holds it, so the run really lasts `minutes` and the road keeps coming (about 12 km).
/// Reports the median frame (thread CPU time) of the first and of the last minute after the
/// warm-up, their ratio, how long and how far the run went, and what the world held after its
/// first minute and at its end.
void BM_RunGrowth(benchmark::State& state) {
  constexpr int kMinute = 60 * 60;
  const int minutes = static_cast<int>(state.range(0));
  const int map = static_cast<int>(state.range(1));
  for (auto _ : state) {
    RunningGame game("growth", false, velmora_bench::kWarmupFrames, [map](Velmora::LaunchOptions& o) {
      o.mapId = map;
      o.partLevels = "stock";  // buys the map, nothing else
    });
    if (!game.inRun()) {
      state.SkipWithError(("the run did not start; stopped in " + game.procedure()).c_str());
      return;
    }
    if (Velmora::GameEntry::GM) {
      Velmora::GameEntry::GM->SetEnable(true);
      Velmora::GameEntry::GM->IsInvincible = true;
    }
    auto vehicle = [] {
      Velmora::GameController* run = Velmora::GameEntry::Game ? Velmora::GameEntry::Game->GamePlay() : nullptr;
      return run ? run->Vehicle() : nullptr;
    };
    constexpr std::size_t kStuckFrames = 300;
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(minutes) * kMinute);
    double lastX = 0.0;
    int carried = 0;
    Velmora::PhysicsCounts earlyCounts, lateCounts;
    std::size_t earlyObjects = 0, lateObjects = 0;
    while (game.inRun() && static_cast<int>(times.size()) < minutes * kMinute) {
      Velmora::VehicleEntity* v = vehicle();
      if (v && v->EnergyPart()) v->EnergyPart()->Fill(1e9f);
      if (v && times.size() % kStuckFrames == 0) {
        const double x = v->transform().position().x;
        if (!times.empty() && x - lastX < 20.0) {
          CarryOver(*v, 50.0f);
          ++carried;
        }
        lastX = v->transform().position().x;
      }
      times.push_back(CpuTimedFrame(game.app()));
      if (times.size() == static_cast<std::size_t>(kMinute)) {
        earlyCounts = Velmora::PhysicsCounts::Sample();
        earlyObjects = vengine::World::Current() ? vengine::World::Current()->ObjectCount() : 0;
      }
    }
    lateCounts = Velmora::PhysicsCounts::Sample();
    lateObjects = vengine::World::Current() ? vengine::World::Current()->ObjectCount() : 0;
    const Velmora::VehicleEntity* v = vehicle();
    const double metres = v ? v->transform().position().x : 0.0;
    if (times.size() < 2u * kMinute) {
      state.SkipWithError("the run ended before its second minute");
      return;
    }
    const std::vector<double> early(times.begin(), times.begin() + kMinute);
    const std::vector<double> late(times.end() - kMinute, times.end());
    const double e = Quantile(early, 0.5), l = Quantile(late, 0.5);
    state.counters["early_p50_us"] = e * 1e6;
    state.counters["late_p50_us"] = l * 1e6;
    state.counters["late_over_early"] = e > 0 ? l / e : 0.0;
    // The fastest tenth moves least with other work on the machine.
    const double e10 = Quantile(early, 0.1), l10 = Quantile(late, 0.1);
    state.counters["p10_late_over_early"] = e10 > 0 ? l10 / e10 : 0.0;
    state.counters["minutes"] = static_cast<double>(times.size()) / kMinute;
    state.counters["km"] = metres / 1000.0;
    state.counters["carried"] = carried;
    // What the world holds after the first minute and at the end. A gold spot's value grows with
    // its index, so the coins lying on the road (and their objects) slowly do too.
    state.counters["objects_early"] = static_cast<double>(earlyObjects);
    state.counters["objects_late"] = static_cast<double>(lateObjects);
    state.counters["bodies_early"] = earlyCounts.bodies;
    state.counters["bodies_late"] = lateCounts.bodies;
    state.counters["triggers_early"] = earlyCounts.triggers;
    state.counters["triggers_late"] = lateCounts.triggers;
  }
}
// 20 minutes on each of the five maps.
BENCHMARK(BM_RunGrowth)
    ->ArgsProduct({{20}, {1, 2, 3, 4, 5}})
    ->ArgNames({"minutes", "map"})
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);


}  // namespace
