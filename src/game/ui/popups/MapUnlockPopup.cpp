/*
 * Sells one map for gold. Build makes the widgets with placeholder texts, OnOpen fills them from
 * the record in the user data, and a click runs Unlock, which buys through GameEntry::Map, calls
 * the record's OnAccepted and closes. Whether the player can afford the map is worked out on
 * opening and held as the button's interactable state, which Unlock tests first.
 */
#include "game/ui/popups/MapUnlockPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/analytics/AnalysisConstant.h"
#include "game/app/GameEntry.h"
#include "game/data/MapComponent.h"
#include "game/ui/framework/EventTriggerListener.h"
#include "game/ui/popups/MenuUi.h"

namespace Velmora {

vengine::UIFormLogic* MapUnlockPopup::Build(vengine::World& world, vengine::Transform& parent, std::string&) {
  using namespace vengine;
  SceneObject* root = nullptr;
  vengine::Text* title = nullptr;
  SceneObject* card = MenuUi::BuildDialog(world, parent, "MapUnlockPopup", root, {940, 760}, "", &title);
  auto* popup = root->AddComponent<MapUnlockPopup>();
  popup->_txtMapName = title;
  // Under the title (it takes the card's top 190 units), the picture, the text, the price.
  popup->_imgMap = UIFactory::CreateImage(card, "Picture", "", {0.5f, 0.5f}, {0, 75}, {380, 230});
  popup->_txtMapDesc = UIFactory::CreateText(card, "Desc", "", 38, {0.5f, 0.5f}, {0, -112}, {840, 100}, TextLook::Body);
  popup->_btnUnlock = UIFactory::CreateButton(card, "Unlock", "0", ButtonColor::Green, {0.5f, 0.0f}, {0, 60}, {400, 130},
                                              "icon/coin", 52);
  popup->_txtUnlockGold = popup->_btnUnlock->sceneObject().GetComponentInChildren<vengine::Text>();
  popup->closeBtn = UIFactory::CreateIconButton(card, "Close", "icon/close", ButtonColor::Grey, {1.0f, 1.0f}, {-30, -30}, 96);
  return popup;
}

void MapUnlockPopup::OnOpen(const std::any& userData) {
  BasePopup::OnOpen(userData);
  // If the user data holds no such record, one from an earlier open stays in use; with none at
  // all, the texts are left alone and Unlock does nothing.
  if (auto vo = RecordOf<MapUnlockPopupVo>(userData)) _vo = vo;
  EventTriggerListener::Get(&_btnUnlock->sceneObject())->onClick = [this](vengine::SceneObject*) { Unlock(); };
  if (!_vo) return;
  _txtMapName->text = _vo->MapName;
  _txtMapDesc->text = _vo->MapDesc;
  _imgMap->sprite = _vo->MapIcon;
  if (_txtUnlockGold) _txtUnlockGold->text = std::to_string(_vo->UnlockGold);
  const int gold = MenuUi::Gold();
  // The price itself is enough: 500 gold against a price of 500 leaves the button live, 499 greys
  // it.
  MenuUi::SetGrey(_btnUnlock, gold < _vo->UnlockGold);
  MenuUi::Send(Constant::Analysis::MapBuyPopup, {{Constant::Analysis::MapId, std::to_string(_vo->MapId)},
                                                 {Constant::Analysis::CustomPara, gold < _vo->UnlockGold ? "0" : "1"}});
}

void MapUnlockPopup::Unlock() {
  if (!_vo || !_btnUnlock->interactable() || IsClosing()) return;
  MenuUi::PlayClick();
  // A refused purchase leaves the popup open, with no callback and no success event.
  if (!GameEntry::Map || !GameEntry::Map->UnlockMap(_vo->MapId)) return;
  // This copy keeps the record alive while its own callback runs, whatever that callback does to
  // the popup.
  auto vo = _vo;
  if (vo->OnAccepted) vo->OnAccepted();
  MenuUi::Send(Constant::Analysis::MapBuySuccess, {{Constant::Analysis::MapId, std::to_string(vo->MapId)}});
  Close(true, {});
}

}  // namespace Velmora
