/*
 * Reuses the exit confirmation's layout, wiring and closing, but accepting restarts the run before
 * calling the record's callback.
 */
#include "game/ui/popups/GameRestartConfirmPopup.h"

#include "engine/core/SceneObject.h"
#include "game/app/GameEntry.h"
#include "game/data/GameComponent.h"
#include "game/run/GameController.h"

namespace Velmora {

vengine::UIFormLogic* GameRestartConfirmPopup::Build(vengine::World& world, vengine::Transform& parent, std::string&) {
  vengine::Button* accept = nullptr;
  vengine::Button* cancel = nullptr;
  vengine::SceneObject* root =
      BuildConfirm(world, parent, FormName, "UI/Pause/RestartTitle", "UI/Pause/RestartBody", accept, cancel);
  // The derived type has to be the one attached, since Bind's virtual call then lands in the
  // Accept below.
  auto* popup = root->AddComponent<GameRestartConfirmPopup>();
  popup->_btnAccept = accept;
  popup->_btnCancel = cancel;
  popup->Bind();
  return popup;
}

// Replaces the base version without calling it, because that one would interrupt the run.
void GameRestartConfirmPopup::Accept() {
  if (IsClosing()) return;
  if (GameEntry::Game && GameEntry::Game->GamePlay()) GameEntry::Game->GamePlay()->RestartGame();
  auto vo = _vo;
  if (vo && vo->OnAccepted) vo->OnAccepted();
  ClosePopup();
}

}  // namespace Velmora
