/*
 * Offers an upgrade of one vehicle part for gold and, when the record allows it, for watching a
 * reward video. OnOpen sets up texts, buttons and guide ring from the record; Upgrade and
 * FreeUpgrade then report the choice through the record's callbacks. No gold is taken and no level
 * is changed here: that is left to those callbacks. A gold upgrade closes the popup at once, a
 * free one only when the video's callback runs.
 */
#include "game/ui/popups/VehiclePartUpgradePopup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/ads/AdComponent.h"
#include "game/analytics/AnalysisConstant.h"
#include "game/app/GameEntry.h"
#include "game/data/GuideComponent.h"
#include "game/ui/framework/EventTriggerListener.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/guide/GuideCircleAnimation.h"
#include "game/ui/popups/MenuUi.h"

namespace Velmora {

vengine::UIFormLogic* VehiclePartUpgradePopup::Build(vengine::World& world, vengine::Transform& parent, std::string&) {
  using namespace vengine;
  SceneObject* root = nullptr;
  vengine::Text* title = nullptr;
  SceneObject* card = MenuUi::BuildDialog(world, parent, FormName, root, {900, 600}, "", &title);
  auto* popup = root->AddComponent<VehiclePartUpgradePopup>();
  popup->_txtPartName = title;
  popup->_txtPartDesc = UIFactory::CreateText(card, "Desc", "", 40, {0.5f, 0.5f}, {0, 40}, {800, 160}, TextLook::Body);
  popup->_btnUpgrade = UIFactory::CreateButton(card, "Upgrade", "0", ButtonColor::Green, {0.5f, 0.0f}, {0, 110}, {260, 130},
                                               "icon/coin", 48);
  popup->_txtUpgradeGold = popup->_btnUpgrade->sceneObject().GetComponentInChildren<vengine::Text>();
  popup->_btnFreeUpgrade = UIFactory::CreateButton(card, "FreeUpgrade", MenuUi::Text("UI/Vehicle/Free"), ButtonColor::Orange,
                                                   {0.5f, 0.0f}, {141.5f, 110}, {260, 130}, "icon/video", 48);
  Image* ring = UIFactory::CreateImage(&popup->_btnUpgrade->sceneObject(), "GuideCircle", "ui/ring", {0.5f, 0.5f}, {0, 0},
                                       {240, 240}, Color{1, 1, 0.7f, 0.8f});
  // The ring lies over the upgrade button and would otherwise catch the touches meant for it.
  ring->raycastTarget = false;
  auto* anim = ring->sceneObject().AddComponent<GuideCircleAnimation>();
  anim->_rtfCircleMask = ring->GetComponent<RectTransform>();
  anim->_cgCircle = ring->sceneObject().AddComponent<CanvasGroup>();
  popup->_guideCircleAnimation = anim;
  popup->closeBtn = UIFactory::CreateIconButton(card, "Close", "icon/close", ButtonColor::Grey, {1.0f, 1.0f}, {-30, -30}, 96);
  return popup;
}

void VehiclePartUpgradePopup::OnInit(const std::any& userData) {
  BasePopup::OnInit(userData);
  _rtfUpgrade = _btnUpgrade ? _btnUpgrade->GetComponent<vengine::RectTransform>() : nullptr;
}

void VehiclePartUpgradePopup::OnOpen(const std::any& userData) {
  BasePopup::OnOpen(userData);
  if (auto vo = RecordOf<VehiclePartUpgradePopupVo>(userData)) _vo = vo;
  if (!_vo) return;
  _txtPartName->text = _vo->VehiclePartName;
  _txtPartDesc->text = _vo->VehiclePartDesc;
  if (_txtUpgradeGold) _txtUpgradeGold->text = std::to_string(_vo->UpgradeGold);
  _btnFreeUpgrade->sceneObject().SetActive(_vo->IsFreeUpgrade);
  // With both buttons shown their centres are at -141.5 and 141.5, 283 apart; at 260 wide each,
  // that leaves a gap of 23. Writing 0 in the other case matters too, as an earlier open may have
  // moved the button.
  if (_rtfUpgrade) _rtfUpgrade->anchoredPosition.x = _vo->IsFreeUpgrade ? -141.5f : 0.0f;
  if (_vo->IsFreeUpgrade) {
    EventTriggerListener::Get(&_btnFreeUpgrade->sceneObject())->onClick = [this](vengine::SceneObject*) { FreeUpgrade(); };
    // FreeUpgrade switches this button off, so an open that offers the video has to switch it on
    // again.
    _btnFreeUpgrade->SetInteractable(true);
  }
  EventTriggerListener::Get(&_btnUpgrade->sceneObject())->onClick = [this](vengine::SceneObject*) { Upgrade(); };
  MenuUi::SetGrey(_btnUpgrade, MenuUi::Gold() < _vo->UpgradeGold);
  // The ring shows only for a price of 0 while the upgrade guide isn't completed. A missing guide
  // component counts as not completed.
  const bool circle = !(GameEntry::Guide && GameEntry::Guide->IsCompleted(GuidePart::UpgradeGuide)) && _vo->UpgradeGold == 0;
  _guideCircleAnimation->sceneObject().SetActive(circle);
  if (circle) _guideCircleAnimation->Play(1.5f);
}

void VehiclePartUpgradePopup::Upgrade() {
  if (!_vo || !_btnUpgrade->interactable() || IsClosing()) return;
  MenuUi::PlayClick();
  // Keeps the record and its callback alive until the call returns.
  auto vo = _vo;
  if (vo->OnUpgradeWithGold) vo->OnUpgradeWithGold();
  Close(true, {});
}

void VehiclePartUpgradePopup::FreeUpgrade() {
  if (!_vo || !_btnFreeUpgrade->interactable() || IsClosing()) return;
  // Switched off before the video is requested, so a second tap can't ask for another one.
  _btnFreeUpgrade->SetInteractable(false);
  MenuUi::PlayClick();
  MenuUi::Send(Constant::Analysis::Gt_ad_showreward);
  vengine::Ref<VehiclePartUpgradePopup> self(this);
  auto vo = _vo;
  // The callback holds the record itself but only a checked reference to the popup. If the popup
  // is gone by then, OnAccepted still runs and just the close is skipped.
  const bool shown = GameEntry::Ad && GameEntry::Ad->ShowRewardVideo(GameEntry::Ad->GetRewardAdId(0), [self, vo] {
    if (vo->OnAccepted) vo->OnAccepted();
    if (VehiclePartUpgradePopup* p = self.get()) p->Close(true, {});
  });
  // Reached when there is no ad component or it reports that no video was shown. The key goes as a
  // std::string, one of the types TipsPopup::MessageOf looks for.
  if (!shown && GameEntry::UI) UIExtension::OpenPopup(*GameEntry::UI, "TipsPopup", std::string("UI/VideoLoading"));
}

}  // namespace Velmora
