/*
 * Runs the settlement from the end of a run to the return to the menu. OpenForRun opens the popup,
 * OnOpen takes a snapshot of the run and starts the entrance, and Update waits for the entrance to
 * end before it checks for a bonus offer. Continue stays locked until there is no bonus to offer,
 * the bonus popup is declined or fails to open, or a gold count finishes. Videos, from the popup's
 * own button or from the bonus popup, all pay out through AcceptBonus. OnClose stops what is still
 * running and hands control back through the record's OnClosed.
 */
#include "game/ui/settle/SettlePopup.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/data/MapUtil.h"
#include "game/run/GameTips.h"
#include "game/ui/framework/EventTriggerListener.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/settle/SettleMultipleRewardPopup.h"
#include "game/ui/settle/SettlePicture.h"
#include "game/ui/settle/SettleServices.h"

namespace Velmora {
namespace {

// Makes one grey pill and returns the text on it, which OnOpen fills later. Neither part is a
// raycast target, so the rows take no taps.
vengine::Text* StatRow(vengine::SceneObject* parent, const std::string& name, vengine::Vector2 position) {
  using namespace vengine;
  SceneObject* row = UIFactory::CreateRect(parent, name, {0.5f, 0.5f}, position, {400, 64});
  auto* bg = row->AddComponent<Image>("ui/pill");
  bg->type = ImageType::Sliced;
  bg->pixelsPerUnitMultiplier = UIStyle::kSpriteScale;
  bg->color = Hex(0xDCE6F4);
  bg->raycastTarget = false;
  Text* t = UIFactory::CreateText(row, "Text", "", 36, {0.5f, 0.5f}, {0, 0}, {370, 60}, TextLook::Body);
  t->raycastTarget = false;
  return t;
}

// Continue is held at scale 0 until 0.25 s and reaches full size at 0.45 s, after the panel has
// settled at 0.35 s. The track names are those Build gives to the children of the root, so
// renaming an object there means renaming its track here.
std::shared_ptr<vengine::AnimationClip> PopupIn() {
  auto clip = std::make_shared<vengine::AnimationClip>(SettlePopup::EntranceState);
  clip->Add("Panel", vengine::AnimProperty::ScaleUniform, {{0, 0.6f}, {0.35f, 1.0f, vengine::AnimEase::OutBack}});
  clip->Add("Continue", vengine::AnimProperty::ScaleUniform, {{0, 0.0f}, {0.25f, 0.0f}, {0.45f, 1.0f, vengine::AnimEase::OutBack}});
  return clip;
}

std::shared_ptr<vengine::AnimationClip> HideClip() {
  auto clip = std::make_shared<vengine::AnimationClip>("Hide");
  clip->Add("Panel", vengine::AnimProperty::ScaleUniform, {{0, 1.0f}, {0.3f, 0.0f, vengine::AnimEase::InBack}});
  clip->Add("Continue", vengine::AnimProperty::ScaleUniform, {{0, 1.0f}, {0.2f, 0.0f, vengine::AnimEase::InBack}});
  return clip;
}

}  // namespace

vengine::UIFormLogic* SettlePopup::Build(vengine::World& world, vengine::Transform& parent, std::string&) {
  using namespace vengine;
  SceneObject* root = world.CreateObject(FormName, &parent);
  root->AddComponent<RectTransform>()->SetStretch();
  root->AddComponent<Canvas>()->sortingOrder = 0;
  auto* dim = UIFactory::CreateImage(root, "Dim", "", {0.5f, 0.5f}, {}, {}, Hex(0x0E1626, 0.6f));
  dim->rectTransform()->SetStretch();
  auto* popup = root->AddComponent<SettlePopup>();

  SceneObject* panel = UIFactory::CreatePanel(root, "Panel", {0.5f, 0.5f}, {0, 100}, {1080, 700});
  auto* header = UIFactory::CreateImage(panel, "Header", "ui/button_orange", {0.5f, 1}, {0, 56}, {820, 130});
  header->type = ImageType::Sliced;
  header->pixelsPerUnitMultiplier = UIStyle::kSpriteScale;
  header->raycastTarget = false;
  popup->_txtReason = UIFactory::CreateText(&header->sceneObject(), "Reason", "", 64, {0.5f, 0.5f}, {0, 4}, {780, 110});
  popup->_txtDistance = UIFactory::CreateText(panel, "Distance", "", 60, {0.5f, 1}, {0, -130}, {900, 90}, TextLook::Title);

  SceneObject* gold = UIFactory::CreateRect(panel, "Gold", {0.5f, 1}, {0, -245}, {520, 110});
  UIFactory::CreateImage(gold, "Coin", "icon/coin", {0, 0.5f}, {20, 0}, {104, 104})->raycastTarget = false;
  popup->_txtGold = UIFactory::CreateText(gold, "Amount", "+0", 84, {0, 0.5f}, {140, 0}, {380, 110}, TextLook::Gold);
  popup->_txtGold->alignment = TextAnchor::MiddleLeft;

  popup->_txtAirTimeCount = StatRow(panel, "AirTime", {-215, -40});
  popup->_txtFlipCount = StatRow(panel, "Flip", {215, -40});
  popup->_txtBackFlipCount = StatRow(panel, "BackFlip", {-215, -120});
  popup->_txtNeckFlipCount = StatRow(panel, "NeckFlip", {215, -120});

  popup->_btnGet = UIFactory::CreateButton(panel, "DoubleGet", GameTips::Text("UI/Settle/DoubleGold"), ButtonColor::Green, {0.5f, 0}, {0, 40}, {520, 140},
                                           "icon/video", 52);
  popup->_tapToContinue =
      UIFactory::CreateButton(root, "Continue", GameTips::Text("UI/Settle/Continue"), ButtonColor::Blue, {0.5f, 0}, {0, 130}, {460, 120}, {}, 50);
  // Authored non-interactable: the entrance, the bonus popup or the bonus count frees it.
  popup->_tapToContinue->SetInteractable(false);
  popup->_tapToContinue->onClick.AddListener([popup] { popup->TapToContinue(); });

  auto* anim = root->AddComponent<Animator>();
  // The game is frozen at this point. On scaled time the entrance would not advance, and Update
  // would keep waiting for it with continue locked.
  anim->updateMode = AnimatorUpdateMode::UnscaledTime;
  anim->AddState(EntranceState, PopupIn());
  anim->AddState("Idle", nullptr);
  anim->AddState("Hide", HideClip());
  // Leaving the entrance state for Idle is the signal Update watches for. Without this transition
  // the bonus check would not happen and continue would stay locked.
  anim->AddTransition(EntranceState, "Idle", {}, true);
  anim->AddTransition("Any", "Hide", {{"Hide", ConditionKind::Trigger}});
  popup->_anim = anim;
  return popup;
}

void SettlePopup::OpenForRun(std::function<void()> onClosed) {
  // Requested before the test for a UI, so the picture does not depend on the popup being opened.
  SettlePicture::Take();
  if (!GameEntry::UI) {
    if (onClosed) onClosed();
    return;
  }
  auto vo = std::make_shared<SettlePopupVo>();
  // The callback travels in the record, which this method keeps sharing so that it can still run
  // it when the popup fails to open.
  vo->OnClosed = std::move(onClosed);
  if (!UIExtension::OpenPopup(*GameEntry::UI, FormName, UIExtension::PopupData(vo))) {
    // Nothing to show: the run still has to go back to the menu.
    if (vo->OnClosed) vo->OnClosed();
  }
}

void SettlePopup::OnInit(const std::any& userData) {
  BasePopup::OnInit(userData);
  if (!_anim) _anim = GetComponent<vengine::Animator>();
}

void SettlePopup::OnOpen(const std::any& userData) {
  BasePopup::OnOpen(userData);
  if (auto vo = RecordOf<SettlePopupVo>(userData)) _vo = vo;
  SettleServices& services = SettleServices::Current();
  // The flags are reset at every opening because the same object may be opened again. A leftover
  // _bonusChecked would keep Update from ever freeing continue, and a leftover _closed would block
  // the count as well.
  _closed = false;
  _bonusChecked = false;
  _interactable = false;
  if (_btnGet) {
    _btnGet->onClick.RemoveAllListeners();
    _btnGet->onClick.AddListener([this] { DoubleGet(&_btnGet->sceneObject()); });
    _btnGet->sceneObject().SetActive(true);
    // Readiness is read once per opening; a video that becomes ready later does not enable the
    // button.
    _btnGet->SetInteractable(services.IsRewardVideoReady());
  }
  _isClosing = false;
  if (_tapToContinue) _tapToContinue->SetInteractable(false);

  const SettleRun run = services.CurrentRun();
  // _runGold stays fixed as the amount each video pays, while _shownGold grows with each reward
  // and is the total on screen.
  _runGold = run.gold;
  _shownGold = run.gold;
  // Doubling nothing is no offer: a run that earned no gold shows no video button.
  if (_btnGet && _runGold <= 0) _btnGet->sceneObject().SetActive(false);
  // The driver's fall wins over the time limit, and a run with neither flag reads as out of fuel.
  if (_txtReason) _txtReason->text = GameTips::Text(run.driverDown ? "UI/Game/DriverDown"
                                                         : run.timeUp ? "UI/Game/TimeUp"
                                                                      : "UI/Game/OutOfFuel");
  if (_txtGold) _txtGold->text = fmt::format("+{}", run.gold);
  if (_txtDistance) _txtDistance->text = GameTips::Text("UI/RecordLabel", MapUtil::GetDistance(run.distance));
  if (_txtAirTimeCount) _txtAirTimeCount->text = GameTips::Text("UI/Settle/AirTime", run.airTimeCount);
  if (_txtFlipCount) _txtFlipCount->text = GameTips::Text("UI/Settle/Flip", run.flipTimes);
  if (_txtBackFlipCount) _txtBackFlipCount->text = GameTips::Text("UI/Settle/BackFlip", run.backFlipTimes);
  if (_txtNeckFlipCount) _txtNeckFlipCount->text = GameTips::Text("UI/Settle/NeckFlip", run.neckFlipTimes);
  services.ShowBanner();
  if (_anim) _anim->Play(EntranceState);
}

void SettlePopup::Update() {
  // The entrance's end is where the bonus is checked, once per opening.
  if (_bonusChecked || _closed || !_anim || IsClosing()) return;
  // Any state other than the entrance counts as its end, so the check does not rely on Idle by
  // name.
  if (_anim->currentState() == EntranceState) return;
  _interactable = true;
  _bonusChecked = true;
  CheckRewardBonus();
}

void SettlePopup::SetContinueInteractable() {
  // Reward and popup callbacks may arrive after the settlement has closed, hence the test of
  // _closed.
  if (!_closed && _tapToContinue) _tapToContinue->SetInteractable(true);
}

void SettlePopup::CheckRewardBonus() {
  // Without a bonus to offer, continue is freed at once. Otherwise it stays locked through the
  // delay and the bonus popup, so the player cannot leave underneath the offer.
  if (_runGold <= 0 || !SettleServices::Current().MayOfferBonus()) {
    SetContinueInteractable();
    return;
  }
  StartRoutine(OpenBonusPopupLater());
}

vengine::Routine SettlePopup::OpenBonusPopupLater() {
  vengine::Ref<SettlePopup> self(this);
  co_await vengine::WaitRealtime(BonusPopupDelay);
  // The settlement may have been closed or destroyed during the wait, so everything is tested
  // again before anything is opened.
  if (!self || self->_closed || !GameEntry::UI) co_return;
  auto vo = std::make_shared<SettleMultipleRewardPopupVo>();
  vo->RewardGold = self->_runGold;
  // Exactly one of the two callbacks is meant to follow a choice: AcceptBonus records the time and
  // frees continue after the count, while OnClosed does both itself. In OnClosed the time is
  // recorded outside the test of self, so a declined offer counts even if the settlement is gone.
  vo->OnAccepted = [self] {
    if (self) self->AcceptBonus();
  };
  vo->OnClosed = [self] {
    if (self) self->SetContinueInteractable();
    SettleServices::Current().RecordBonusTime();
  };
  // If the popup does not open, neither callback will ever run, and continue would stay locked
  // without this.
  if (!UIExtension::OpenPopup(*GameEntry::UI, SettleMultipleRewardPopup::FormName, UIExtension::PopupData(vo))) {
    self->SetContinueInteractable();
  }
}

void SettlePopup::DoubleGet(vengine::SceneObject*) {
  if (!_btnGet || !_btnGet->interactable()) return;
  SettleServices& services = SettleServices::Current();
  services.PlayUISound(Constant::Sound::BtnClick);
  services.SendShowRewardEvent();
  // The reward can arrive long after this call returns, so the callback holds a Ref instead of the
  // bare pointer.
  vengine::Ref<SettlePopup> self(this);
  if (services.ShowRewardVideo([self] {
        if (self) self->AcceptBonus();
      })) {
    _btnGet->sceneObject().SetActive(false);
  } else {
    services.ShowVideoLoading();
  }
}

void SettlePopup::AcceptBonus() {
  SettleServices& services = SettleServices::Current();
  // Each accepted video credits the run's own gold, whatever came in since.
  const int g = _runGold;
  // Gold and time are booked before the test of _closed, so a reward that arrives after closing is
  // still paid. Only the count on screen needs an open settlement.
  services.AddGold(g);
  services.RecordBonusTime();
  if (_closed || !_txtGold) return;
  // A second reward can arrive while the first is still counting, and two tweens would then write
  // to the same text. The new count starts from the old one's target, not from the number reached:
  // a run of 120 gold counts from 120 to 240, then from 240 to 360, with 120 credited each time.
  if (_countTween) _countTween->Kill();
  vengine::Text* text = _txtGold;
  const int from = _shownGold;
  _shownGold = from + g;
  // The getter and setter share this value, which keeps it alive as long as the tween holds them.
  auto value = std::make_shared<float>(static_cast<float>(from));
  _countTween = world().tweens().To<float>([value] { return *value; },
                                           [value, text](float v) {
                                             *value = v;
                                             text->text = fmt::format("+{}", static_cast<int>(v));
                                           },
                                           static_cast<float>(_shownGold), CountTime);
  vengine::Ref<SettlePopup> self(this);
  // The count has to run on unscaled time in the frozen game, and the link ties it to this popup's
  // life because the setter writes to a bare text pointer. Its completion is what frees continue
  // after an accepted bonus.
  _countTween->SetUpdate(true).SetLink(lifeLink()).OnComplete([self] {
    if (self) self->SetContinueInteractable();
  });
}

void SettlePopup::TapToContinue() {
  // Set before anything else happens, so a second tap cannot bring up another interstitial or
  // close twice.
  if (_isClosing) return;
  _isClosing = true;
  SettleServices& services = SettleServices::Current();
  // The threshold itself is included: with a threshold of 2, a play count of 1 shows no
  // interstitial and 2 does.
  if (services.PlayCount() >= services.InterstitialUnlockPlayCount()) services.ShowInterstitial();
  services.PlayUISound(Constant::Sound::BtnClick);
  Close(true, {});
}

void SettlePopup::OnClose(bool isShutdown, const std::any& userData) {
  // Set first, so that callbacks arriving from here on leave the texts and buttons alone. Stopping
  // the routines also drops a bonus popup that is still waiting out its delay.
  _closed = true;
  StopAllRoutines();
  if (_countTween) _countTween->Kill();
  _countTween.reset();
  // On shutdown the callback and the banner are skipped, since there is no menu to return to.
  if (!isShutdown) {
    if (_vo && _vo->OnClosed) {
      // Moved out and cleared before the call, so the callback runs at most once even if it leads
      // back into closing. The explicit nullptr is needed because a moved-from std::function is
      // not guaranteed to be empty.
      auto onClosed = std::move(_vo->OnClosed);
      _vo->OnClosed = nullptr;
      onClosed();
    }
    SettleServices::Current().HideBanner();
  }
  BasePopup::OnClose(isShutdown, userData);
}

}  // namespace Velmora
