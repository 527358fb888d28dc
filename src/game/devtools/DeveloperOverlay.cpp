/*
 * Frame drives the tools: it records the frame time, updates input capture, and goes on to build
 * windows only while one is to be shown. The framework's debugger and GM state is read afresh from
 * GameEntry, with null components counted as closed.
 */
#include "game/devtools/DeveloperOverlay.h"

#include "engine/framework/DebuggerImGui.h"
#include "engine/framework/DebuggerWindow.h"
#include "engine/framework/MiscComponents.h"
#include "engine/framework/SettingComponent.h"
#include "engine/platform/Platform.h"
#include "engine/render/FontLibrary.h"
#include "game/app/GameEntry.h"
#include "game/devtools/GMComponent.h"
#include "game/devtools/GMView.h"

namespace Velmora {

DeveloperOverlay::DeveloperOverlay(vengine::Platform& platform)
    : _platform(platform),
      _imgui(std::make_unique<vengine::DebuggerImGui>(platform.window(), platform.sdlRenderer(), vengine::FontPaths{}.cjk)),
      _debugger(std::make_unique<vengine::DebuggerWindow>()) {
  _platform.SetEventHook([imgui = _imgui.get()](const SDL_Event& e) { return imgui->ProcessEvent(e); });
}

// The hook holds a raw pointer to _imgui, so it is cleared before the members are destroyed.
DeveloperOverlay::~DeveloperOverlay() { _platform.SetEventHook({}); }

bool DeveloperOverlay::Active() {
  const bool debugger = GameEntry::Debugger && GameEntry::Debugger->ActiveWindow();
  const bool gm = GameEntry::GM && GameEntry::GM->View();
  return debugger || gm;
}

void DeveloperOverlay::Frame(float dt, bool draw) {
  _debugger->AddFrameTime(dt);
  const bool active = Active();
  // Set before the early return, so that closing the last window also releases the input.
  _imgui->SetCapturing(active);
  if (!active) return;
  vengine::SettingComponent* settings = GameEntry::Setting;
  // Loads once, on the first active frame that finds a setting component; until then each active
  // frame tries again.
  if (!_settingsLoaded && settings) {
    _debugger->LoadSettings(*settings);
    _settingsLoaded = true;
  }
  _imgui->BeginFrame(dt, _platform.drawableSize());
  if (GameEntry::Debugger && GameEntry::Debugger->ActiveWindow()) _debugger->Draw(settings);
  if (GameEntry::GM) {
    if (GMView* view = GameEntry::GM->View()) view->Draw();
  }
  _imgui->EndFrame(draw);
}

}  // namespace Velmora
