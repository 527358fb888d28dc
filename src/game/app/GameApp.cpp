#include "game/app/GameApp.h"

#include <chrono>

#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/framework/settings/DataDirectoryLock.h"
#include "engine/framework/sound/SoundComponent.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIStyle.h"
#include "game/ads/AdComponent.h"
#include "game/analytics/AnalysisComponent.h"
#include "game/app/AppComponent.h"
#include "game/app/DateUtil.h"
#include "game/native/AndroidBridge.h"
#include "game/native/DesktopVibration.h"
#include "game/app/RunSession.h"
#include "game/app/StartScene.h"
#include "game/app/StartupFailure.h"
#include "game/devtools/DeveloperOverlay.h"

namespace Velmora {

GameApp::GameApp(LaunchOptions options) : _options(std::move(options)) {}

GameApp::~GameApp() {
  // The world goes first: its components may still talk to the systems and the platform.
  _world.reset();
  _overlay.reset();
  _session.reset();
  _events.reset();
  _ui.reset();
  _render.reset();
  _platform.reset();
  _dataLock.reset();
  if (_simulatedClock) DateUtil::SetClock({});
  if (s_current == this) s_current = nullptr;
}

int GameApp::LockDataDirectory() {
  if (_options.dataDir.empty()) _options.dataDir = StartScene::DefaultDataDir();
  std::string problem;
  switch (vengine::DataDirectoryLock::Acquire(_options.dataDir, _dataLock, problem)) {
    case vengine::DataDirectoryLock::Result::Locked:
      return 0;
    case vengine::DataDirectoryLock::Result::Unavailable:
      // A folder we cannot even open is the settings store's to report (it plays in memory).
      vengine::Log::Warningf("The data directory could not be locked ({}); another copy of the game could use it too",
                             problem);
      return 0;
    case vengine::DataDirectoryLock::Result::HeldElsewhere:
      break;
  }
  // Said before any text table is loaded, so both languages live here.
  const std::string language = _options.language.empty() ? StartScene::SystemLanguage() : _options.language;
  const std::string folder = _options.dataDir.string();
  const std::string message =
      language == "zh" ? fmt::format("Velmora Drive 已在使用文件夹 {0}。请先关闭正在运行的游戏。", folder)
                       : fmt::format("Velmora Drive is already running on the folder {0}. Close the running game first.",
                                     folder);
  std::fprintf(stderr, "velmora: %s\n", message.c_str());
  if (!_options.headless) vengine::Platform::ShowMessage("Velmora Drive", message);
  return AlreadyRunningStatus;
}

bool GameApp::Init(std::function<void(std::string_view)> onProcedureEntered) {
  s_current = this;
  AppComponent::SetDeterministic(_options.headless);
  // A headless autopilot plays far faster than real time; the calendar (ad pacing, reward
  // waits, play days) follows the simulated frames instead, 1/60 s each, so that what happens
  // over a session does not depend on the machine's speed.
  if (_options.headless && _options.autopilot && !DateUtil::HasClock()) {
    const auto start = std::chrono::system_clock::now();
    DateUtil::SetClock([this, start] {
      return start + std::chrono::microseconds(_frames * 1000000 / 60);
    });
    _simulatedClock = true;
  }
  vengine::PlatformConfig config;
  config.headless = _options.headless;
  config.width = _options.screenWidth > 0 ? _options.screenWidth : (_options.headless ? 1920 : 1280);
  config.height = _options.screenHeight > 0 ? _options.screenHeight : (_options.headless ? 1080 : 720);
  _platform = vengine::Platform::Create(config);
  if (!_platform) return false;
  // Developer launches keep the log for the debugger console from the start.
  if (_options.gm) _overlay = std::make_unique<DeveloperOverlay>(*_platform);
  _world = std::make_unique<vengine::World>();
  _render = std::make_unique<vengine::RenderSystem>(*_world, _platform->renderer());
  _ui = std::make_unique<vengine::UISystem>(*_world, _platform->renderer(), _render.get());
  _events = std::make_unique<vengine::EventSystem>(*_world, _platform->input(), *_ui);
  vengine::UIStyle::RegisterSprites(_platform->renderer().sprites());
  if (_options.autopilot || _options.summary || _options.runs > 0 || _options.maxRunSeconds > 0.0f || _options.mapId ||
      _options.vehicleId) {
    _session = std::make_unique<RunSession>(_options);
  }
  StartScene::Build(*_world, _options, [this, observer = std::move(onProcedureEntered)](std::string_view name) {
    _procedure = std::string(name);
    _procedureFrames = 0;
    if (observer) observer(name);
    if (_session) _session->OnProcedureEntered(name);
  });
  // The audio device pauses while the app is in the background.
  if (auto* sound = _world->FindObjectOfType<vengine::SoundComponent>()) sound->FollowApplicationEvents(_platform->events());
  if (auto* ads = _world->FindObjectOfType<AdComponent>()) ads->FollowApplicationEvents(_platform->events());
  if (auto* analysis = _world->FindObjectOfType<AnalysisComponent>()) analysis->FollowApplicationEvents(_platform->events());
  // Vibration on the desktop is a rumble of the connected gamepad.
  if (auto* desktop = dynamic_cast<DesktopAndroidBridge*>(AndroidBridge::Current().get())) {
    InstallDesktopVibration(*desktop, GamepadRumble(_platform->input()));
  }
  _lastCounter = SDL_GetPerformanceCounter();
  return true;
}

void GameApp::Frame() {
  _platform->PumpEvents();
  float dt = 1.0f / 60.0f;
  if (!_options.headless) {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    dt = static_cast<float>(static_cast<double>(now - _lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency()));
    _lastCounter = now;
  }
  // Headless, a frame is drawn only when a picture of it is kept: the simulation runs as fast as
  // the CPU allows and the pictures are the same as a window would show.
  const bool draw = !_options.headless || _options.drawEveryFrame || ScreenshotDue();
  if (draw != _drawing) {
    if (draw) {
      _world->AddSystem(_render.get());
    } else {
      _world->RemoveSystem(_render.get());
    }
    _drawing = draw;
  }
  _world->Tick(dt);
  // Pointer input and callers need this frame's rectangles even when the frame is not drawn:
  // they get them on their first read, and a frame nobody asks lays out nothing.
  if (!draw) _ui->DeferLayout();
  // The developer tools draw over the world's frame.
  if (!_overlay && DeveloperOverlay::Active()) _overlay = std::make_unique<DeveloperOverlay>(*_platform);
  if (_overlay) _overlay->Frame(dt, draw);
  if (_session) _session->AfterFrame(_procedure, _procedureFrames + 1, _frames);
  MaybeScreenshot();
  if (draw) _platform->Present();
  ++_frames;
  ++_procedureFrames;
}

std::string GameApp::ScreenshotMoment() const {
  if (_options.screenshotDir.empty()) return {};
  // The moments a player would remember: the menu once it settled, the run every 4 s of play,
  // and the settlement once its popup is up.
  if (_procedure == "ProcedureMain" && _procedureFrames == 20) return "main";
  if (_procedure == "ProcedureGame" && _procedureFrames > 0 && _procedureFrames % 240 == 0) {
    return fmt::format("run-{:03}s", _procedureFrames / 60);
  }
  if (_procedure == "ProcedureSettle" && _procedureFrames == 90) return "settle";
  return {};
}

void GameApp::MaybeScreenshot() {
  const std::string moment = ScreenshotMoment();
  if (moment.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(_options.screenshotDir, ec);
  const auto path = _options.screenshotDir / fmt::format("{:03}-{}.png", _shotIndex++, moment);
  _platform->SaveScreenshot(path.string());
}

int GameApp::Run() {
  while (_options.frames < 0 || _frames < _options.frames) {
    Frame();
    // Headless runs stop at a failed load; a window shows the failure dialog (retry or quit).
    if (StartupFailure::HasFailed() && _options.headless) {
      std::fprintf(stderr, "velmora: %s\n", StartupFailure::Message().c_str());
      return 3;
    }
    if (_platform->quitRequested() || _world->quitRequested()) break;
    if (_session && _session->Finished()) break;
  }
  return StartupFailure::HasFailed() ? 3 : 0;
}

}  // namespace Velmora
