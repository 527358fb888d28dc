/*
 * Shows the forced-update message with two buttons. Register stores a builder that creates the
 * widgets and fills the popup's pointers; OnInit relies on those pointers to connect the buttons
 * and set the texts. Neither button closes the popup: one opens a web address, the other asks the
 * world to quit.
 */
#include "game/ui/ForceUpdatePopup.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/BuiltinDataComponent.h"
#include "game/app/GameEntry.h"
#include "game/ui/ResourceUpdateUI.h"

namespace Velmora {

void ForceUpdatePopup::Register(const std::string& assetName) {
  vengine::UIComponent::RegisterFormBuilder(
      assetName, [](vengine::World& world, vengine::Transform& parent, std::string&) -> vengine::UIFormLogic* {
        vengine::SceneObject* root = ResourceUpdateUI::Screen(world, parent, "ForceUpdatePopup", 0.95f);
        auto* popup = root->AddComponent<ForceUpdatePopup>();
        popup->_message = ResourceUpdateUI::Label(*root, "Message", {0, 110}, {1300, 260}, 48);
        popup->btnAccept = ResourceUpdateUI::MakeButton(*root, "btnAccept", {-220, -150}, &popup->_acceptLabel);
        popup->btnCancel = ResourceUpdateUI::MakeButton(*root, "btnCancel", {220, -150}, &popup->_cancelLabel);
        return popup;
      });
}

void ForceUpdatePopup::OnInit(const std::any& userData) {
  UGuiForm::OnInit(userData);
  if (btnAccept) btnAccept->onClick.AddListener([this] { Accept(); });
  if (btnCancel) btnCancel->onClick.AddListener([this] { Cancel(); });
  // Kept apart from the label, so MessageText answers even when there is no label to show it.
  _messageText = ResourceUpdateUI::Text("UI/Resource/ForceUpdate");
  if (_message) _message->text = _messageText;
  if (_acceptLabel) _acceptLabel->text = ResourceUpdateUI::Text("UI/Resource/Update");
  if (_cancelLabel) _cancelLabel->text = ResourceUpdateUI::Text("UI/Common/Quit");
}

// Without a build record or with an empty address the tap has no effect. A set OpenUrl takes the
// place of SDL entirely, so the warning covers only SDL's own failure, which it reports as a
// nonzero result.
void ForceUpdatePopup::Accept() {
  if (!GameEntry::BuiltinData || !GameEntry::BuiltinData->BuildInfo()) return;
  const std::string& url = GameEntry::BuiltinData->BuildInfo()->AndroidAppUrl;
  if (url.empty()) return;
  if (OpenUrl) {
    OpenUrl(url);
  } else if (SDL_OpenURL(url.c_str()) != 0) {
    vengine::Log::Warningf("The store page '{}' could not be opened: {}", url, SDL_GetError());
  }
}

void ForceUpdatePopup::Cancel() { world().RequestQuit(); }

}  // namespace Velmora
