/*
 * Lays out the dialog that unlocks one vehicle, fills it from the record handed over at opening,
 * and leads the player down the gold path or the video path. Build puts a button for each path on
 * the same spot, and OnOpen activates the one that matches the record's UnlockType and wires its
 * click. Both paths end in UnlockVehicle with the record's id and then close the popup. The record
 * in _vo is the shared state, so neither path acts before OnOpen has stored one.
 */
#include "game/ui/popups/VehicleUnlockPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/ads/AdComponent.h"
#include "game/analytics/AnalysisConstant.h"
#include "game/app/GameEntry.h"
#include "game/data/VehicleComponent.h"
#include "game/ui/framework/EventTriggerListener.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/popups/MenuUi.h"

namespace Velmora {

vengine::UIFormLogic* VehicleUnlockPopup::Build(vengine::World& world, vengine::Transform& parent, std::string&) {
  using namespace vengine;
  SceneObject* root = nullptr;
  vengine::Text* title = nullptr;
  SceneObject* card = MenuUi::BuildDialog(world, parent, FormName, root, {980, 700}, "", &title);
  auto* popup = root->AddComponent<VehicleUnlockPopup>();
  popup->_txtVehicleName = title;
  popup->_imgVehicle = UIFactory::CreateImage(card, "Picture", "", {0.5f, 0.5f}, {0, 90}, {420, 250});
  popup->_imgVehicle->preserveAspect = true;
  popup->_txtVehicleDesc = UIFactory::CreateText(card, "Desc", "", 38, {0.5f, 0.5f}, {0, -100}, {860, 110}, TextLook::Body);
  popup->_btnGoldUnlock = UIFactory::CreateButton(card, "GoldUnlock", "0", ButtonColor::Green, {0.5f, 0.0f}, {0, 100},
                                                  {400, 130}, "icon/coin", 52);
  popup->_txtUnlockGold = popup->_btnGoldUnlock->sceneObject().GetComponentInChildren<vengine::Text>();
  popup->_btnAdUnlock = UIFactory::CreateButton(card, "AdUnlock", MenuUi::Text("UI/Menu/Unlock"), ButtonColor::Orange,
                                                {0.5f, 0.0f}, {0, 100}, {400, 130}, "icon/video", 48);
  popup->closeBtn = UIFactory::CreateIconButton(card, "Close", "icon/close", ButtonColor::Grey, {1.0f, 1.0f}, {-30, -30}, 96);
  return popup;
}

void VehicleUnlockPopup::OnOpen(const std::any& userData) {
  BasePopup::OnOpen(userData);
  // When no record comes out of userData, the one from an earlier opening stays in use. With none
  // at all, the method stops before it fills a text or wires a click.
  if (auto vo = RecordOf<VehicleUnlockPopupVo>(userData)) _vo = vo;
  if (!_vo) return;
  _txtVehicleName->text = _vo->VehicleName;
  _txtVehicleDesc->text = _vo->VehicleDesc;
  _imgVehicle->sprite = _vo->VehicleIcon;
  const bool byGold = _vo->UnlockType == 1;
  _btnGoldUnlock->sceneObject().SetActive(byGold);
  _btnAdUnlock->sceneObject().SetActive(_vo->UnlockType == 2);
  const int gold = MenuUi::Gold();
  if (byGold) {
    EventTriggerListener::Get(&_btnGoldUnlock->sceneObject())->onClick = [this](vengine::SceneObject*) { Unlock(); };
    if (_txtUnlockGold) _txtUnlockGold->text = std::to_string(_vo->UnlockGold);
    // Having exactly the price is enough: with a price of 500, a balance of 499 greys the button
    // and 500 does not.
    MenuUi::SetGrey(_btnGoldUnlock, gold < _vo->UnlockGold);
  } else {
    _btnAdUnlock->SetInteractable(true);
    EventTriggerListener::Get(&_btnAdUnlock->sceneObject())->onClick = [this](vengine::SceneObject*) { UnlockByAd(); };
  }
  // CustomPara reports whether the balance covers UnlockGold, "0" for too little and "1" for
  // enough.
  MenuUi::Send(Constant::Analysis::CarBuyPopup, {{Constant::Analysis::CarId, std::to_string(_vo->VehicleId)},
                                                 {Constant::Analysis::CustomPara, gold < _vo->UnlockGold ? "0" : "1"}});
}

void VehicleUnlockPopup::Unlock() {
  // The click comes through the listener on the scene object, so the button's interactable state
  // has to be tested here.
  if (!_vo || !_btnGoldUnlock->interactable() || IsClosing()) return;
  MenuUi::PlayClick();
  if (GameEntry::Vehicle && GameEntry::Vehicle->UnlockVehicle(_vo->VehicleId)) {
    MenuUi::Send(Constant::Analysis::CarBuySuccess, {{Constant::Analysis::CarId, std::to_string(_vo->VehicleId)}});
  }
  Close(true, {});
}

void VehicleUnlockPopup::UnlockByAd() {
  if (!_vo || !_btnAdUnlock->interactable() || IsClosing()) return;
  MenuUi::PlayClick();
  MenuUi::Send(Constant::Analysis::Gt_ad_showreward);
  // The id is copied and the popup held through a Ref because the reward can arrive after the
  // popup has gone. The vehicle is then still unlocked, and just the closing is skipped.
  const int id = _vo->VehicleId;
  vengine::Ref<VehicleUnlockPopup> self(this);
  const bool shown = GameEntry::Ad && GameEntry::Ad->ShowRewardVideo(GameEntry::Ad->GetRewardAdId(0), [self, id] {
    if (GameEntry::Vehicle) GameEntry::Vehicle->UnlockVehicle(id);
    if (VehicleUnlockPopup* p = self.get()) p->Close(true, {});
  });
  // With no ad component or no video started, the popup stays open behind the tip, so the player
  // can try again.
  if (!shown && GameEntry::UI) UIExtension::OpenPopup(*GameEntry::UI, "TipsPopup", std::string("UI/VideoLoading"));
}

}  // namespace Velmora
