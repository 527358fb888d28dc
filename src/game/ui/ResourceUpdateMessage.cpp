/*
 * Builds and drives a message screen with two buttons. The registered builder creates the objects
 * and stores their pointers on the form, OnInit binds the buttons, and OnOpen replaces the record
 * and rewrites the texts. The button handlers read the record when clicked, so they act on the one
 * the latest open left.
 */
#include "game/ui/ResourceUpdateMessage.h"

#include "engine/core/World.h"
#include "engine/framework/LocalizationComponent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/GameEntry.h"
#include "game/ui/ResourceUpdateUI.h"

namespace Velmora {

void ResourceUpdateMessage::Register() {
  vengine::UIComponent::RegisterFormBuilder(
      AssetName, [](vengine::World& world, vengine::Transform& parent, std::string&) -> vengine::UIFormLogic* {
        vengine::SceneObject* root = ResourceUpdateUI::Screen(world, parent, "ResourceUpdateMessage", 0.92f);
        auto* form = root->AddComponent<ResourceUpdateMessage>();
        form->_message = ResourceUpdateUI::Label(*root, "Message", {0, 110}, {1300, 260}, 48);
        form->_btnConfirm = ResourceUpdateUI::MakeButton(*root, "btnConfirm", {-220, -150}, &form->_confirmLabel);
        form->_btnQuit = ResourceUpdateUI::MakeButton(*root, "btnQuit", {220, -150}, &form->_quitLabel);
        return form;
      });
}

void ResourceUpdateMessage::OnInit(const std::any& userData) {
  UGuiForm::OnInit(userData);
  if (_btnConfirm) _btnConfirm->onClick.AddListener([this] { Confirm(); });
  if (_btnQuit) _btnQuit->onClick.AddListener([this] { Quit(); });
}

void ResourceUpdateMessage::OnOpen(const std::any& userData) {
  UGuiForm::OnOpen(userData);
  // A record passed by value is copied into a new shared one; other user data gives a default
  // record, with an empty message key and the Retry label.
  if (const auto* vo = std::any_cast<std::shared_ptr<ResourceMessageVo>>(&userData)) {
    _vo = *vo;
  } else if (const auto* plain = std::any_cast<ResourceMessageVo>(&userData)) {
    _vo = std::make_shared<ResourceMessageVo>(*plain);
  } else {
    _vo = std::make_shared<ResourceMessageVo>();
  }
  auto* texts = vengine::FrameworkComponent::Get<vengine::LocalizationComponent>();
  _messageText = texts ? texts->GetString(_vo->messageKey, _vo->messageParam) : _vo->messageKey;
  _confirmText = ResourceUpdateUI::Text(_vo->confirmKey);
  _quitText = ResourceUpdateUI::Text("UI/Common/Quit");
  if (_message) _message->text = _messageText;
  if (_confirmLabel) _confirmLabel->text = _confirmText;
  if (_quitLabel) _quitLabel->text = _quitText;
}

void ResourceUpdateMessage::Confirm() {
  // The local copy keeps the record alive even if closing or the callback opens this form again
  // and replaces _vo.
  auto vo = _vo;
  if (auto* ui = vengine::FrameworkComponent::Get<vengine::UIComponent>(); ui && form()) ui->CloseUIForm(form());
  if (vo && vo->onConfirm) vo->onConfirm();
}

void ResourceUpdateMessage::Quit() {
  // A quit handler replaces the default entirely: this method then neither closes the form nor
  // asks the application to quit.
  if (_vo && _vo->onQuit) {
    _vo->onQuit();
    return;
  }
  world().RequestQuit();
}

}  // namespace Velmora
