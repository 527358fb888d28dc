/*
 * Turns the Escape key and the loss of focus into game actions through one object that outlives
 * scene changes. Ensure creates it, Start subscribes to the platform events and Update polls the
 * key. Both paths use RunPlaying to decide whether there is a run to pause.
 */
#include "game/ui/main/DesktopShortcuts.h"

#include <SDL.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/framework/SettingComponent.h"
#include "engine/framework/UIComponent.h"
#include "engine/input/InputState.h"
#include "engine/platform/Platform.h"
#include "game/app/GameApp.h"
#include "game/app/GameEntry.h"
#include "game/data/GameComponent.h"
#include "game/run/GameController.h"
#include "game/ui/framework/BasePopup.h"
#include "game/ui/framework/UIExtension.h"

namespace Velmora {
namespace {

bool RunPlaying() {
  GameController* run = GameEntry::Game ? GameEntry::Game->GamePlay() : nullptr;
  return run && run->CanPause();
}

void Pause() {
  // Losing focus and entering the background can follow each other, and this check keeps the
  // second from stacking another pause popup.
  if (GameEntry::UI && !UIExtension::HasPopup(*GameEntry::UI, "GamePausedPopup")) {
    UIExtension::OpenPopup(*GameEntry::UI, "GamePausedPopup");
  }
}

}  // namespace

void DesktopShortcuts::Ensure(vengine::World& world) {
  // Repeated calls leave the existing object in place, so one key press is not handled twice.
  if (world.FindObjectOfType<DesktopShortcuts>()) return;
  vengine::SceneObject* o = world.CreateObject("DesktopShortcuts");
  o->DontDestroyOnLoad();
  o->AddComponent<DesktopShortcuts>();
}

void DesktopShortcuts::OnEscape() {
  if (!GameEntry::UI) return;
  // A run that can be paused takes Escape first; only otherwise does the key go to the top popup.
  if (RunPlaying()) {
    Pause();
    return;
  }
  vengine::UIGroup* group = GameEntry::UI->GetUIGroup(UIExtension::PopupGroup);
  vengine::UIForm* top = group ? group->CurrentUIForm() : nullptr;
  // A top form whose logic is not a BasePopup ignores the key.
  if (auto* popup = top ? dynamic_cast<BasePopup*>(top->Logic()) : nullptr) {
    // The pause popup's way out is its resume button; the others close as their close button does.
    popup->OnCloseButtonClick(nullptr);
  }
}

void DesktopShortcuts::OnFocusLost() {
  // Whoever looks away finds the run waiting for them, and nothing of it is left unsaved.
  if (RunPlaying()) Pause();
  // Settings are saved even when no run is going.
  if (GameEntry::Setting) GameEntry::Setting->Save();
}

void DesktopShortcuts::Start() {
  if (GameApp* app = GameApp::Current()) {
    _focus = app->platform().Subscribe(vengine::AppEvent::FocusLost, [] { OnFocusLost(); });
    _background = app->platform().Subscribe(vengine::AppEvent::WillEnterBackground, [] { OnFocusLost(); });
  }
}

void DesktopShortcuts::Update() {
  GameApp* app = GameApp::Current();
  if (app && app->platform().input().GetKeyDown(SDLK_ESCAPE)) OnEscape();
}

}  // namespace Velmora
