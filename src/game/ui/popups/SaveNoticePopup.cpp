/*
 * Shows one message in a dialog with an OK button. Build connects the button, and OnOpen fills the
 * body through TipsPopup::MessageOf, so this popup takes the same user data as the toast and a
 * change to that method affects both.
 */
#include "game/ui/popups/SaveNoticePopup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/ui/popups/MenuUi.h"
#include "game/ui/popups/TipsPopup.h"

namespace Velmora {

vengine::UIFormLogic* SaveNoticePopup::Build(vengine::World& world, vengine::Transform& parent, std::string&) {
  using namespace vengine;
  SceneObject* root = nullptr;
  SceneObject* card = MenuUi::BuildDialog(world, parent, FormName, root, {1640, 640}, MenuUi::Text("UI/Save/Title"));
  auto* popup = root->AddComponent<SaveNoticePopup>();
  // The path of a moved file gets a line of its own, in a size that holds a long one.
  popup->_body = UIFactory::CreateText(card, "Body", "", 34, {0.5f, 0.5f}, {0, 40}, {1520, 320}, TextLook::Body);
  popup->_body->wrap = true;
  popup->_btnOk = UIFactory::CreateButton(card, "Ok", MenuUi::Text("UI/Menu/OK"), ButtonColor::Green, {0.5f, 0.0f},
                                          {0, 100}, {360, 130}, {}, 52);
  popup->_btnOk->onClick.AddListener([popup] {
    // A press while the popup is already closing is dropped, so neither the click sound nor Close
    // is repeated.
    if (popup->IsClosing()) return;
    MenuUi::PlayClick();
    popup->Close(true, {});
  });
  return popup;
}

const std::string& SaveNoticePopup::Message() const { return _body->text; }

void SaveNoticePopup::OnOpen(const std::any& userData) {
  BasePopup::OnOpen(userData);
  // User data of a type MessageOf doesn't know leaves the body empty.
  _body->text = TipsPopup::MessageOf(userData);
}

}  // namespace Velmora
