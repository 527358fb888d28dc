/*
 * Offers the run's gold once more for a rewarded video and reports the outcome through the two
 * callbacks of its record. DoubleGet starts the video, and its reward callback leads to
 * OnAdReward, which runs OnAccepted and closes. The close button takes the other way out, through
 * OnCloseButtonClick and OnClosed. Sound, analytics and ads go through SettleServices, so the
 * popup itself never touches the ad component.
 */
#include "game/ui/settle/SettleMultipleRewardPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "game/app/Constant.h"
#include "game/run/GameTips.h"
#include "game/ui/framework/EventTriggerListener.h"
#include "game/ui/settle/SettleServices.h"

namespace Velmora {

vengine::UIFormLogic* SettleMultipleRewardPopup::Build(vengine::World& world, vengine::Transform& parent, std::string&) {
  using namespace vengine;
  SceneObject* root = world.CreateObject(FormName, &parent);
  root->AddComponent<RectTransform>()->SetStretch();
  root->AddComponent<Canvas>()->sortingOrder = 0;
  auto* dim = UIFactory::CreateImage(root, "Dim", "", {0.5f, 0.5f}, {}, {}, Hex(0x0E1626, 0.55f));
  dim->rectTransform()->SetStretch();
  auto* popup = root->AddComponent<SettleMultipleRewardPopup>();
  SceneObject* panel = UIFactory::CreatePanel(root, "Panel", {0.5f, 0.5f}, {0, 0}, {860, 560});
  auto* header = UIFactory::CreateImage(panel, "Header", "ui/button_green", {0.5f, 1}, {0, 50}, {620, 120});
  header->type = ImageType::Sliced;
  header->pixelsPerUnitMultiplier = UIStyle::kSpriteScale;
  header->raycastTarget = false;
  UIFactory::CreateText(&header->sceneObject(), "Title", GameTips::Text("UI/Settle/BonusTitle"), 58, {0.5f, 0.5f}, {0, 4},
                        {580, 100});
  UIFactory::CreateImage(panel, "Coins", "icon/coin", {0.5f, 0.5f}, {0, 80}, {150, 150})->raycastTarget = false;
  popup->_rewardGold = UIFactory::CreateText(panel, "RewardGold", "", 44, {0.5f, 0.5f}, {0, -50}, {800, 110}, TextLook::Body);
  popup->_rewardGold->bestFit = true;
  popup->_btnGet =
      UIFactory::CreateButton(panel, "Watch", GameTips::Text("UI/Settle/Watch"), ButtonColor::Green, {0.5f, 0}, {0, 50}, {460, 140}, "icon/video", 52);
  popup->closeBtn = UIFactory::CreateIconButton(panel, "Close", "icon/close", ButtonColor::Orange, {1, 1}, {20, 20}, 100);
  return popup;
}

void SettleMultipleRewardPopup::OnOpen(const std::any& userData) {
  BasePopup::OnOpen(userData);
  if (auto vo = RecordOf<SettleMultipleRewardPopupVo>(userData)) _vo = vo;
  if (_btnGet) {
    _btnGet->sceneObject().SetActive(true);
    // OnOpen can run again on the same object. Without clearing first, each reopening would add a
    // listener and one tap would start DoubleGet several times.
    _btnGet->onClick.RemoveAllListeners();
    _btnGet->onClick.AddListener([this] { DoubleGet(&_btnGet->sceneObject()); });
  }
  // Without a record the text is still filled, with an amount of 0.
  if (_rewardGold) _rewardGold->text = GameTips::Text(RewardGoldTextKey, _vo ? _vo->RewardGold : 0);
}

void SettleMultipleRewardPopup::DoubleGet(vengine::SceneObject*) {
  SettleServices& services = SettleServices::Current();
  services.PlayUISound(Constant::Sound::BtnClick);
  services.SendShowRewardEvent();
  // The video outlives this call, so its callback holds a Ref and does nothing if the popup is
  // destroyed meanwhile.
  vengine::Ref<SettleMultipleRewardPopup> self(this);
  if (services.ShowRewardVideo([self] {
        if (self) self->OnAdReward();
      })) {
    // Hidden as soon as a video starts, so that a second tap cannot request another one. OnOpen
    // shows the button again.
    if (_btnGet) _btnGet->sceneObject().SetActive(false);
  } else {
    services.ShowVideoLoading();
  }
}

void SettleMultipleRewardPopup::OnAdReward() {
  // Close is called directly here, not through OnCloseButtonClick, which keeps accepting and
  // declining apart. The settlement's OnAccepted does its own bookkeeping and frees the continue
  // button when its count ends.
  if (_vo && _vo->OnAccepted) _vo->OnAccepted();
  Close(true, {});
}

void SettleMultipleRewardPopup::OnCloseButtonClick(vengine::SceneObject* clicked) {
  // Tested before the base call, so a further tap while the popup is closing cannot run OnClosed a
  // second time.
  if (IsClosing()) return;
  BasePopup::OnCloseButtonClick(clicked);
  if (_vo && _vo->OnClosed) _vo->OnClosed();
}

}  // namespace Velmora
