#include "game/app/GameApp.h"

#include <SDL.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/framework/sound/SoundComponent.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UISystem.h"
#include "game/app/AppComponent.h"
#include "game/app/StartScene.h"
#include "game/app/StartupFailure.h"

namespace Velmora {

GameApp::GameApp(LaunchOptions options) : _options(std::move(options)) {}

GameApp::~GameApp() {
  // The world goes first: its components may still talk to the systems and the platform.
  _world.reset();
  _events.reset();
  _ui.reset();
  _render.reset();
  _platform.reset();
  if (s_current == this) s_current = nullptr;
}

bool GameApp::Init(std::function<void(std::string_view)> onProcedureEntered) {
  s_current = this;
  AppComponent::SetDeterministic(_options.headless);
  velmora::PlatformConfig config;
  config.headless = _options.headless;
  config.width = _options.headless ? 1920 : 1280;
  config.height = _options.headless ? 1080 : 720;
  _platform = velmora::Platform::Create(config);
  if (!_platform) return false;
  _world = std::make_unique<velmora::World>();
  _render = std::make_unique<velmora::RenderSystem>(*_world, _platform->renderer());
  _ui = std::make_unique<velmora::UISystem>(*_world, _platform->renderer(), _render.get());
  _events = std::make_unique<velmora::EventSystem>(*_world, _platform->input(), *_ui);
  StartScene::Build(*_world, _options, std::move(onProcedureEntered));
  // The audio device pauses while the app is in the background.
  if (auto* sound = _world->FindObjectOfType<velmora::SoundComponent>()) sound->FollowApplicationEvents(_platform->events());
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
  _world->Tick(dt);
  _platform->Present();
  ++_frames;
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
  }
  return StartupFailure::HasFailed() ? 3 : 0;
}

}  // namespace Velmora
