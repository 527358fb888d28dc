/*
 * Pauses the run while the popup is open and offers resume, restart and exit. OnOpen stops scaled
 * time and tells the run it is paused; resuming or restarting tells the run first and then closes,
 * and OnClose puts the time scale back. Exit only opens a confirmation, whose accept callback
 * closes this popup.
 */
#include "game/ui/popups/GamePausedPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIFactory.h"
#include "game/app/GameEntry.h"
#include "game/data/GameComponent.h"
#include "game/run/GameController.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/popups/MenuUi.h"

namespace Velmora {
namespace {
// Null while there is no game component or no run, so callers test the result before use.
GameController* Run() { return GameEntry::Game ? GameEntry::Game->GamePlay() : nullptr; }
}  // namespace

vengine::UIFormLogic* GamePausedPopup::Build(vengine::World& world, vengine::Transform& parent, std::string&) {
  using namespace vengine;
  SceneObject* root = nullptr;
  SceneObject* card = MenuUi::BuildDialog(world, parent, FormName, root, {760, 720}, MenuUi::Text("UI/Pause/Title"));
  auto* popup = root->AddComponent<GamePausedPopup>();
  // The rows sit 150 apart (110, -40, -190) and are 130 high, which leaves 20 between buttons.
  popup->_btnResume = UIFactory::CreateButton(card, "Resume", MenuUi::Text("UI/Pause/Resume"), ButtonColor::Green,
                                              {0.5f, 0.5f}, {0, 110}, {520, 130}, "icon/play", 54);
  popup->_btnRestart = UIFactory::CreateButton(card, "Restart", MenuUi::Text("UI/Pause/Restart"), ButtonColor::Blue,
                                               {0.5f, 0.5f}, {0, -40}, {520, 130}, "icon/flag", 54);
  popup->_btnExit = UIFactory::CreateButton(card, "Exit", MenuUi::Text("UI/Pause/Exit"), ButtonColor::Orange, {0.5f, 0.5f},
                                            {0, -190}, {520, 130}, "icon/close", 54);
  popup->_btnResume->onClick.AddListener([popup] { popup->ClosePopup(); });
  popup->_btnRestart->onClick.AddListener([popup] { popup->Restart(); });
  popup->_btnExit->onClick.AddListener([popup] { popup->Exit(); });
  return popup;
}

void GamePausedPopup::OnOpen(const std::any& userData) {
  BasePopup::OnOpen(userData);
  vengine::Time::SetTimeScale(0.0f);
  if (GameController* run = Run()) run->PausedGame();
}

void GamePausedPopup::ClosePopup() {
  // Once closing has begun a second press is ignored, so the run is not resumed twice.
  if (IsClosing()) return;
  MenuUi::PlayClick();
  if (GameController* run = Run()) run->ResumeGame();
  Close(true, {});
}

void GamePausedPopup::Restart() {
  if (IsClosing()) return;
  MenuUi::PlayClick();
  if (GameController* run = Run()) run->RestartGame();
  Close(true, {});
}

void GamePausedPopup::Exit() {
  if (IsClosing()) return;
  MenuUi::PlayClick();
  auto vo = std::make_shared<BasePopupVo>();
  // The callback lives in the confirmation's record and may run after this popup is gone, so it
  // holds a Ref and checks it instead of using a bare pointer.
  vengine::Ref<GamePausedPopup> self(this);
  vo->OnAccepted = [self] {
    if (GamePausedPopup* p = self.get()) p->Close(true, {});
  };
  if (GameEntry::UI) UIExtension::OpenPopup(*GameEntry::UI, "GameExitConfirmPopup", UIExtension::PopupData(vo));
}

void GamePausedPopup::OnClose(bool isShutdown, const std::any& userData) {
  // Restoring time here rather than in the button handlers also covers the confirmed exit, which
  // closes the popup from a callback.
  vengine::Time::SetTimeScale(1.0f);
  vengine::UIFormLogic::OnClose(isShutdown, userData);
}

}  // namespace Velmora
