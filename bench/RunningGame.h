#pragma once
// A launch of the whole game (headless, autopilot, seed 1) stopped a little way into its first
// run: the benches that time a run's frames or its physics start from here.

#include <filesystem>
#include <functional>
#include <memory>
#include <unistd.h>

#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/app/GameApp.h"
#include "game/app/LaunchOptions.h"

namespace velmora_bench {

inline constexpr const char* kGameProcedure = "ProcedureGame";
// Frames into the run before measuring: past the start line, the vehicle at speed.
inline constexpr int kWarmupFrames = 120;

/// A launch of the game stopped a little way into its first run.
class RunningGame {
 public:
  /// `warmupFrames`: frames of the run played before the caller takes over; `adjust` may change
  /// the launch's options (map, vehicle, developer switches) before the game starts.
  RunningGame(const std::string& name, bool drawEveryFrame, int warmupFrames = kWarmupFrames,
              const std::function<void(Velmora::LaunchOptions&)>& adjust = {}) {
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
    if (adjust) adjust(o);
    _app = std::make_unique<Velmora::GameApp>(o);
    if (!_app->Init([this](std::string_view p) { _procedure = std::string(p); })) return;
    for (int i = 0; i < 3000 && _procedure != kGameProcedure; ++i) _app->Frame();
    for (int i = 0; i < warmupFrames && _procedure == kGameProcedure; ++i) _app->Frame();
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

}  // namespace velmora_bench
