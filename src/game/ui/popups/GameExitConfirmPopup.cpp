/*
 * Builds and runs the yes/no dialog that ends the current run. BuildConfirm lays out the card and
 * hands back both buttons, Build attaches the component and stores them, and Bind wires them, so
 * Bind has to come last. The record kept by OnOpen carries the callback that Accept runs after
 * interrupting the run.
 */
#include "game/ui/popups/GameExitConfirmPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/app/GameEntry.h"
#include "game/data/GameComponent.h"
#include "game/run/GameController.h"
#include "game/ui/popups/MenuUi.h"

namespace Velmora {

// Tied to no popup class, so the exit and restart dialogs share one layout and each adds its own
// component to the returned root. The two buttons come back through the reference parameters.
vengine::SceneObject* GameExitConfirmPopup::BuildConfirm(vengine::World& world, vengine::Transform& parent, const char* name,
                                                         const char* titleKey, const char* bodyKey, vengine::Button*& accept,
                                                         vengine::Button*& cancel) {
  using namespace vengine;
  SceneObject* root = nullptr;
  SceneObject* card = MenuUi::BuildDialog(world, parent, name, root, {860, 560}, MenuUi::Text(titleKey));
  UIFactory::CreateText(card, "Body", MenuUi::Text(bodyKey), 42, {0.5f, 0.5f}, {0, 40}, {760, 140}, TextLook::Body);
  accept = UIFactory::CreateButton(card, "Accept", MenuUi::Text("UI/Menu/Yes"), ButtonColor::Orange, {0.5f, 0.0f}, {-190, 110},
                                   {330, 130}, {}, 52);
  cancel = UIFactory::CreateButton(card, "Cancel", MenuUi::Text("UI/Menu/No"), ButtonColor::Green, {0.5f, 0.0f}, {190, 110},
                                   {330, 130}, {}, 52);
  return root;
}

vengine::UIFormLogic* GameExitConfirmPopup::Build(vengine::World& world, vengine::Transform& parent, std::string&) {
  vengine::Button* accept = nullptr;
  vengine::Button* cancel = nullptr;
  vengine::SceneObject* root = BuildConfirm(world, parent, FormName, "UI/Pause/ExitTitle", "UI/Pause/ExitBody", accept, cancel);
  auto* popup = root->AddComponent<GameExitConfirmPopup>();
  popup->_btnAccept = accept;
  popup->_btnCancel = cancel;
  popup->Bind();
  return popup;
}

void GameExitConfirmPopup::Bind() {
  // Accept is virtual, so this one binding also reaches the override in a derived popup.
  _btnAccept->onClick.AddListener([this] { Accept(); });
  _btnCancel->onClick.AddListener([this] { ClosePopup(); });
}

void GameExitConfirmPopup::OnOpen(const std::any& userData) {
  BasePopup::OnOpen(userData);
  if (auto vo = RecordOf<BasePopupVo>(userData)) _vo = vo;
}

void GameExitConfirmPopup::Accept() {
  if (IsClosing()) return;
  if (GameEntry::Game && GameEntry::Game->GamePlay()) GameEntry::Game->GamePlay()->InterruptedGame();
  // The local copy keeps the record, and the callback inside it, alive while the callback runs,
  // even if _vo is reset meanwhile.
  auto vo = _vo;
  if (vo && vo->OnAccepted) vo->OnAccepted();
  // ClosePopup plays the click for both answers, and does nothing if the callback has already
  // started closing this popup.
  ClosePopup();
}

void GameExitConfirmPopup::ClosePopup() {
  if (IsClosing()) return;
  MenuUi::PlayClick();
  Close(true, {});
}

}  // namespace Velmora
