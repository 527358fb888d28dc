// The whole game under the autopilot, headless at 1920x1080, as a player's run plays it:
//   BM_RunSimulated    frames of a run without drawing; sim_x = simulated seconds per wall second
//   BM_RunDrawn        frames of a run drawn by the software renderer (time = ms per drawn frame)
//   BM_RunPeakMemory   peak resident memory (VmHWM) of `velmora --headless --autopilot --runs 1`
//
// The same figures from the command line:
//   time velmora --headless --autopilot --runs 1 --max-run-seconds 300 --summary
//   velmora --headless --autopilot --runs 1 --max-run-seconds 20 --draw-every-frame   (timed: ms/frame)

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "engine/core/Log.h"
#include "game/app/AppComponent.h"
#include "game/app/GameApp.h"
#include "support/ScratchDir.h"

extern char** environ;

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

void BM_RunPeakMemory(benchmark::State& state) {
  const vengine::test::ScratchDir scratch("velmora-bench-memory");
  const std::filesystem::path dir = scratch.Path();
  long kib = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    kib = PeakResidentKiB({VELMORA_BINARY, "--headless", "--autopilot", "--runs", "1", "--max-run-seconds", "120",
                           "--data-dir", dir.string()});
    if (kib == 0) {
      state.SkipWithError("the game binary failed or could not be started");
      break;
    }
    // The child is spawned from this process, and Linux carries the spawning process's peak over
    // into the child's: the figure is the game's own only while this process stayed smaller.
    if (OwnPeakResidentKiB() >= kib) {
      state.SkipWithError("this process outgrew the game; run BM_RunPeakMemory on its own");
      break;
    }
  }
  std::filesystem::remove_all(dir);
  state.counters["VmHWM_MiB"] = static_cast<double>(kib) / 1024.0;
}
// First, while this process is still small (see above).
BENCHMARK(BM_RunPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr const char* kGameProcedure = "ProcedureGame";
// Frames into the run before measuring: past the start line, the vehicle at speed.
constexpr int kWarmupFrames = 120;

/// A launch of the game stopped a little way into its first run.
class RunningGame {
 public:
  RunningGame(const std::string& name, bool drawEveryFrame) {
    vengine::Log::SetEnabled(false);
    _dir = std::filesystem::temp_directory_path() / ("velmora-bench-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(_dir);
    Velmora::LaunchOptions o;
    o.headless = true;
    o.autopilot = true;
    o.drawEveryFrame = drawEveryFrame;
    o.dataDir = _dir;
    o.language = "en";
    o.seed = 1;
    _app = std::make_unique<Velmora::GameApp>(o);
    if (!_app->Init([this](std::string_view p) { _procedure = std::string(p); })) return;
    for (int i = 0; i < 3000 && _procedure != kGameProcedure; ++i) _app->Frame();
    for (int i = 0; i < kWarmupFrames && _procedure == kGameProcedure; ++i) _app->Frame();
  }
  ~RunningGame() {
    _app.reset();
    std::filesystem::remove_all(_dir);
  }
  bool inRun() const { return _app && _procedure == kGameProcedure; }
  const std::string& procedure() const { return _procedure; }
  Velmora::GameApp& app() { return *_app; }

 private:
  std::filesystem::path _dir;
  std::unique_ptr<Velmora::GameApp> _app;
  std::string _procedure;
};

void RunFrames(benchmark::State& state, bool draw) {
  RunningGame game(draw ? "drawn" : "simulated", draw);
  if (!game.inRun()) {
    state.SkipWithError(("the run did not start; stopped in " + game.procedure()).c_str());
    return;
  }
  std::int64_t frames = 0, outside = 0;
  for (auto _ : state) {
    game.app().Frame();
    ++frames;
    if (!game.inRun()) ++outside;
  }
  // Each frame is 1/60 s of game time: as a rate this is simulated seconds per wall second.
  state.counters["sim_x"] = benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
  // Frames spent in the settlement or menu (the run ended early) would make the figure wrong.
  state.counters["outside_run"] = static_cast<double>(outside);
}

void BM_RunSimulated(benchmark::State& state) { RunFrames(state, false); }
// 6000 frames: 100 s of driving.
BENCHMARK(BM_RunSimulated)->Iterations(6000)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_RunDrawn(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_RunDrawn)->Iterations(300)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);


}  // namespace
