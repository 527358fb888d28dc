/*
 * Builds an upgrade slot and keeps it in step with one part of a vehicle. The slot works on a copy
 * of the part: a press changes the vehicle component, Reload fetches the result into the copy, and
 * the update methods redraw from it. Level is the level bought and UsedLevel the one in use; a new
 * level can be bought only while the two agree, otherwise a press steps the level in use up. Init
 * binds the slot and is called again when another vehicle is centred. Events for gold, unlocking
 * and part changes refresh the slot while it is enabled.
 */
#include "game/ui/main/VehiclePartItem.h"

#include "engine/core/SceneObject.h"
#include "engine/framework/EventComponent.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/ads/AdComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/events/GameEvents.h"
#include "game/audio/SoundExtension.h"
#include "game/data/GuideComponent.h"
#include "game/data/VehicleComponent.h"
#include "game/data/VehicleInfo.h"
#include "game/ui/framework/BasePopupVo.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/guide/GuideCircleAnimation.h"
#include "game/ui/main/VehicleItem.h"
#include "game/ui/popups/MenuUi.h"
#include "engine/framework/sound/SoundComponent.h"
#include "game/analytics/AnalysisConstant.h"

namespace Velmora {
namespace {

/// The drawn icon shown until (or instead of) the part's picture file.
const char* FallbackIcon(VehiclePartType type) {
  // There is no default label, so a compiler that checks switches over enums can point out a new
  // part type; the return at the end covers it at run time.
  switch (type) {
    case VehiclePartType::Engine: return "icon/engine";
    case VehiclePartType::Suspension: return "icon/spring";
    case VehiclePartType::Tires: return "icon/tire";
    case VehiclePartType::FourWD: return "icon/4wd";
    case VehiclePartType::DownForce: return "icon/downforce";
    case VehiclePartType::Fuel: return "icon/fuel";
    case VehiclePartType::Speed: return "icon/speed";
    case VehiclePartType::Stable: return "icon/stable";
    case VehiclePartType::Climb: return "icon/climb";
    case VehiclePartType::AirSpin: return "icon/airspin";
  }
  return "icon/settings";  // a part type this build does not know yet
}

// Without a guide component this answers false, which lets UpdateLevelState show the ring on a
// part that costs 0.
bool UpgradeGuideDone() { return GameEntry::Guide && GameEntry::Guide->IsCompleted(GuidePart::UpgradeGuide); }

}  // namespace

VehiclePartItem* VehiclePartItem::Create(vengine::SceneObject* parent, int index, vengine::Vector2 position) {
  using namespace vengine;
  SceneObject* slot = UIFactory::CreateRect(parent, "VehiclePartItem" + std::to_string(index), {0.5f, 0.5f}, position, {236, 250});
  auto* item = slot->AddComponent<VehiclePartItem>();
  // The order is fixed by SetBackground's callers: 0 is blue for a part that can be bought, 1 is
  // grey, and 2 is orange for a free upgrade.
  item->_bgSprite = {std::string(UIStyle::ButtonSprite(ButtonColor::Blue)), std::string(UIStyle::ButtonSprite(ButtonColor::Grey)),
                     std::string(UIStyle::ButtonSprite(ButtonColor::Orange))};
  item->_imgBg = UIFactory::CreateImage(slot, "Bg", item->_bgSprite[0], {0.5f, 0.5f}, {0, 0}, {236, 250});
  item->_imgBg->type = ImageType::Sliced;
  item->_imgBg->pixelsPerUnitMultiplier = UIStyle::kSpriteScale;
  // The button sits on the background, which fills the slot, so a press anywhere on the slot
  // counts apart from the round buttons.
  item->_btnItem = item->_imgBg->sceneObject().AddComponent<Button>();
  item->_btnItem->targetGraphic = item->_imgBg;
  item->_btnItem->onClick.AddListener([item] { item->Upgrade(); });

  // This layer and the lock layer further down cover the same area; UpdateState shows one and
  // hides the other.
  SceneObject* def = UIFactory::CreateRect(slot, "Default", {0.5f, 0.5f}, {0, 0}, {236, 250});
  item->_defaultState = def;
  item->_txtName = UIFactory::CreateText(def, "Name", "", 32, {0.5f, 0.5f}, {0, 94}, {226, 46}, TextLook::Label);
  item->_imgPart = UIFactory::CreateImage(def, "Part", "", {0.5f, 0.5f}, {0, 34}, {76, 76});
  item->_imgPart->preserveAspect = true;
  item->_txtLevel = UIFactory::CreateText(def, "Level", "", 30, {0.5f, 0.5f}, {0, -28}, {220, 40}, TextLook::Label);
  // The price and the free badge share one place at y = -86, and UpdateLevelState shows at most
  // one of the two.
  Image* pill = UIFactory::CreateImage(def, "Gold", "ui/pill_dark", {0.5f, 0.5f}, {0, -86}, {200, 56});
  item->_goGold = &pill->sceneObject();
  UIFactory::CreateImage(item->_goGold, "Coin", "icon/coin", {0.0f, 0.5f}, {34, 0}, {46, 46});
  item->_txtGold = UIFactory::CreateText(item->_goGold, "Price", "", 34, {0.5f, 0.5f}, {20, 0}, {140, 52}, TextLook::Label);
  Image* free = UIFactory::CreateImage(def, "Free", "ui/pill", {0.5f, 0.5f}, {0, -86}, {200, 56});
  item->_freeState = &free->sceneObject();
  UIFactory::CreateImage(item->_freeState, "Video", "icon/video", {0.0f, 0.5f}, {34, 0}, {48, 48});
  UIFactory::CreateText(item->_freeState, "Text", MenuUi::Text("UI/Vehicle/Free"), 32, {0.5f, 0.5f}, {20, 0}, {140, 52},
                        TextLook::Gold);
  Text* max = UIFactory::CreateText(def, "Max", MenuUi::Text("UI/Vehicle/Max"), 44, {0.5f, 0.5f}, {0, -86}, {200, 56},
                                    TextLook::Gold);
  item->_txtMax = &max->sceneObject();
  // Below the level bought, the level in use steps down and back up with the round buttons
  // beside it, and the badge in the price's place tells the higher level is still owned.
  item->_btnLevelDown = UIFactory::CreateIconButton(def, "LevelDown", "icon/minus", ButtonColor::Blue, {0.5f, 0.5f}, {-88, -28}, 58);
  item->_btnLevelDown->onClick.AddListener([item] { item->LevelDown(); });
  item->_btnLevelUp = UIFactory::CreateIconButton(def, "LevelUp", "icon/plus", ButtonColor::Green, {0.5f, 0.5f}, {88, -28}, 58);
  item->_btnLevelUp->onClick.AddListener([item] { item->LevelUp(); });
  Image* owned = UIFactory::CreateImage(def, "Owned", "ui/pill_dark", {0.5f, 0.5f}, {0, -86}, {212, 56});
  item->_goOwned = &owned->sceneObject();
  item->_txtOwned = UIFactory::CreateText(item->_goOwned, "Text", "", 28, {0.5f, 0.5f}, {0, 0}, {200, 52}, TextLook::Label);
  item->_txtOwned->bestFit = true;

  SceneObject* lock = UIFactory::CreateRect(slot, "LockState", {0.5f, 0.5f}, {0, 0}, {236, 250});
  item->_lockState = lock;
  UIFactory::CreateImage(lock, "Lock", "icon/lock", {0.5f, 0.5f}, {0, 0}, {110, 110});

  // The slot's pictures and badges lie over its background, which is the button: they let a
  // touch through to it (the level-down button keeps its own).
  for (SceneObject* layer : {def, lock}) {
    for (Image* picture : layer->GetComponentsInChildren<Image>(true)) {
      if (!picture->GetComponent<Button>()) picture->raycastTarget = false;
    }
  }

  Image* ring = UIFactory::CreateImage(slot, "GuideCircle", "ui/ring", {0.5f, 0.5f}, {0, 0}, {250, 250},
                                       Color{1, 1, 1, 0.8f});
  // The loop above covers only the two layers, so the ring, which lies over both, needs its own
  // switch.
  ring->raycastTarget = false;
  ring->sceneObject().AddComponent<CanvasGroup>();
  item->_guideCircleAnimation = ring->sceneObject().AddComponent<GuideCircleAnimation>();
  item->_guideCircleAnimation->_rtfCircleMask = ring->GetComponent<RectTransform>();
  item->_guideCircleAnimation->_cgCircle = ring->GetComponent<CanvasGroup>();
  ring->sceneObject().SetActive(false);
  return item;
}

void VehiclePartItem::Init(VehicleItem* vehicleItem, const VehiclePartInfo& part) {
  // The panel is kept for its lock state and for opening its unlock popup.
  _vehicleItem = vehicleItem;
  // A copy, so later changes in the vehicle component reach the slot only through Reload.
  _partInfo = part;
  _hasPart = true;
  UpdateState();
}

// Finds the part again by vehicle Id and part Id and overwrites the copy. If either is not found,
// the copy stays as it was.
void VehiclePartItem::Reload() {
  if (!_hasPart || !GameEntry::Vehicle) return;
  for (VehicleInfo* v : GameEntry::Vehicle->GetAllVehicles()) {
    if (v->Id != _partInfo.VehicleId) continue;
    if (const VehiclePartInfo* p = v->FindPart(_partInfo.Id)) _partInfo = *p;
    return;
  }
}

// A slot without a vehicle panel counts as locked.
bool VehiclePartItem::VehicleUnlocked() const { return _vehicleItem && _vehicleItem->IsUnlock(); }

// The index goes into _bgSprite unchecked and must be 0, 1 or 2.
void VehiclePartItem::SetBackground(int index) {
  _bgIndex = index;
  if (_imgBg) _imgBg->sprite = _bgSprite[static_cast<std::size_t>(index)];
}

// Redraws the whole slot; it does nothing before the first Init.
void VehiclePartItem::UpdateState() {
  if (!_hasPart) return;
  Reload();
  const bool unlocked = VehicleUnlocked();
  MenuUi::SetActive(_defaultState, unlocked);
  MenuUi::SetActive(_lockState, !unlocked);
  if (unlocked) {
    // The drawn icon goes in first, so the slot has a picture while the file loads. The callback
    // goes through a Ref because the slot may be gone by then.
    _imgPart->sprite = FallbackIcon(_partInfo.VehiclePartType);
    vengine::Ref<vengine::Image> img(_imgPart);
    UIExtension::LoadSprite("VehiclePart/" + _partInfo.PartIcon + ".png", [img](const std::string& sprite) {
      if (vengine::Image* i = img.get()) i->sprite = sprite;
    });
    UpdateUpgradeState();
  } else {
    // Price, level and name lie in the layer just hidden, so a locked slot needs only its
    // background changed here.
    SetBackground(1);
  }
  UpdateLevelState();
}

// Redraws from the copy without fetching it, so callers run Reload first.
void VehiclePartItem::UpdateUpgradeState() {
  _txtGold->text = std::to_string(_partInfo.UpgradeGold);
  // Shows the level in use, which can be lower than the level bought.
  _txtLevel->text = MenuUi::Format("UI/VehicleLevelText", _partInfo.UsedLevel);
  _txtName->text = MenuUi::Text(_partInfo.PartName);
  if (_partInfo.Level < _partInfo.MaxLevel) {
    UpdateUpgradeButtonState();
  } else {
    // At the highest level nothing is left to buy, so the slot is grey however much gold there is.
    SetBackground(1);
    _txtGold->color = gray;
  }
}

void VehiclePartItem::UpdateUpgradeButtonState() {
  // A free upgrade ignores the gold. Otherwise the gold must reach the price: 300 gold greys out a
  // price of 500 but not one of 300.
  const bool greyed = (!_partInfo.IsFreeUpgraded && MenuUi::Gold() < _partInfo.UpgradeGold) || !VehicleUnlocked();
  if (greyed) {
    SetBackground(1);
    _txtGold->color = gray;
  } else {
    SetBackground(_partInfo.IsFreeUpgraded ? 2 : 0);
    _txtGold->color = vengine::Color::White();
  }
}

// Shows or hides the badges, the round buttons and the ring. It runs for locked slots too, where
// every condition but the ring's includes the lock and comes out false.
void VehiclePartItem::UpdateLevelState() {
  const bool unlocked = VehicleUnlocked();
  const bool belowMax = _partInfo.Level < _partInfo.MaxLevel;
  // With Level 5 and UsedLevel 3 this is false: the price gives way to the badge naming level 5,
  // and the plus button shows. The minus button shows as well, since 3 is above 1.
  const bool inUseAtBought = _partInfo.UsedLevel >= _partInfo.Level;
  MenuUi::SetActive(_txtMax, unlocked && !belowMax);
  // Until the upgrade guide is completed, the ring marks a part whose next level costs 0.
  const bool circle = !UpgradeGuideDone() && _partInfo.UpgradeGold == 0;
  vengine::SceneObject* ring = &_guideCircleAnimation->sceneObject();
  if (circle) {
    ring->SetActive(true);
    _guideCircleAnimation->Play(1.5f);
    // While the ring shows, the price badge stands in for the free badge, whatever IsFreeUpgraded
    // says.
    MenuUi::SetActive(_freeState, false);
    MenuUi::SetActive(_goGold, unlocked && belowMax && inUseAtBought);
  } else {
    ring->SetActive(false);
    MenuUi::SetActive(_goGold, unlocked && belowMax && inUseAtBought && !_partInfo.IsFreeUpgraded);
    MenuUi::SetActive(_freeState, unlocked && belowMax && inUseAtBought && _partInfo.IsFreeUpgraded);
  }
  // Stepping the level in use down is offered only above level 1.
  MenuUi::SetActive(&_btnLevelDown->sceneObject(), unlocked && _partInfo.UsedLevel > 1);
  MenuUi::SetActive(&_btnLevelUp->sceneObject(), unlocked && !inUseAtBought);
  MenuUi::SetActive(_goOwned, unlocked && !inUseAtBought);
  _txtOwned->text = MenuUi::Format("UI/Vehicle/OwnedLevel", _partInfo.Level);
}

// Chooses what a press does, and the order of the tests matters. A locked vehicle comes first,
// then a lowered level, then the highest level, and only then an upgrade. With Level and MaxLevel
// at 10 and UsedLevel at 8, the press steps the level in use up and does not report the limit.
void VehiclePartItem::Upgrade() {
  MenuUi::PlayClick();
  if (!_hasPart) return;
  // The tests below decide on the part's present state, not on what was last drawn.
  Reload();
  if (!VehicleUnlocked()) {
    if (_vehicleItem) _vehicleItem->ShowUnlock();
    return;
  }
  if (_partInfo.UsedLevel < _partInfo.Level) {
    LevelUp();
    return;
  }
  if (_partInfo.Level >= _partInfo.MaxLevel) {
    if (GameEntry::UI) UIExtension::OpenPopup(*GameEntry::UI, "TipsPopup", std::string("UI/Vehicle/MaxLevelReachedLimit"));
    return;
  }
  // A paid upgrade goes through at once; only a free one asks in a popup first.
  if (!_partInfo.IsFreeUpgraded) {
    LevelUpgrade();
    return;
  }
  auto vo = std::make_shared<VehiclePartUpgradePopupVo>();
  vo->VehiclePartName = MenuUi::Text(_partInfo.PartName);
  vo->VehiclePartDesc = MenuUi::Text(_partInfo.PartDesc);
  vo->UpgradeGold = _partInfo.UpgradeGold;
  vo->IsFreeUpgrade = true;
  // The popup may outlive the slot, so both callbacks test the Ref. They end in the same
  // LevelUpgrade, the second asking for payment in gold.
  vengine::Ref<VehiclePartItem> self(this);
  vo->OnAccepted = [self] {
    if (VehiclePartItem* s = self.get()) s->LevelUpgrade();
  };
  vo->OnUpgradeWithGold = [self] {
    if (VehiclePartItem* s = self.get()) s->LevelUpgrade(true);
  };
  if (GameEntry::UI) UIExtension::OpenPopup(*GameEntry::UI, "VehiclePartUpgradePopup", UIExtension::PopupData(vo));
}

void VehiclePartItem::LevelUpgrade(bool payWithGold) {
  if (!_hasPart || !GameEntry::Vehicle) return;
  // The vehicle component decides whether the upgrade goes through. On a refusal the slot keeps
  // its look, and neither the sound nor the analytics event follows.
  if (!GameEntry::Vehicle->UpgradeLevel(_partInfo.VehicleId, _partInfo.Id, payWithGold)) return;
  Reload();
  UpdateUpgradeState();
  UpdateLevelState();
  if (GameEntry::Sound) SoundExtension::PlaySound(*GameEntry::Sound, Constant::Sound::Upgrade);
  MenuUi::Send(Constant::Analysis::UpgradeCar, {{Constant::Analysis::CarId, std::to_string(_partInfo.VehicleId)},
                                                 {Constant::Analysis::CustomPara, std::to_string(_partInfo.Id)}});
  isUpgrading = false;
}

// Raises the level in use, not the level bought, and stops once the two are equal.
void VehiclePartItem::LevelUp() {
  Reload();
  if (_partInfo.UsedLevel >= _partInfo.Level || !GameEntry::Vehicle) return;
  MenuUi::PlayClick();
  GameEntry::Vehicle->UsedLevelUp(_partInfo.VehicleId, _partInfo.Id);
  // The call above changes the component's data, not the copy, so the copy is fetched again before
  // the redraw.
  Reload();
  UpdateUpgradeState();
  UpdateLevelState();
}

void VehiclePartItem::LevelDown() {
  Reload();
  // The same floor of 1 that hides the minus button in UpdateLevelState; the test is repeated here
  // on freshly loaded data.
  if (_partInfo.UsedLevel <= 1 || !GameEntry::Vehicle) return;
  MenuUi::PlayClick();
  GameEntry::Vehicle->UsedLevelDown(_partInfo.VehicleId, _partInfo.Id);
  Reload();
  UpdateUpgradeState();
  UpdateLevelState();
}

void VehiclePartItem::AdVideoLevelUpgrade() {
  // Turns a second call away while the first one still holds the flag.
  if (isUpgrading) return;
  isUpgrading = true;
  MenuUi::Send(Constant::Analysis::Gt_ad_showreward);
  vengine::Ref<VehiclePartItem> self(this);
  // The level is raised only in the callback given to the video, not when the video starts.
  const bool shown = GameEntry::Ad && GameEntry::Ad->ShowRewardVideo(GameEntry::Ad->GetRewardAdId(0), [self] {
    if (VehiclePartItem* s = self.get()) s->LevelUpgrade();
  });
  // A missing ad component also counts as not shown. The flag is released at once so that another
  // try is possible, and a tip tells the player.
  if (!shown) {
    isUpgrading = false;
    if (GameEntry::UI) UIExtension::OpenPopup(*GameEntry::UI, "TipsPopup", std::string("UI/VideoLoading"));
  }
}

// This and the accessors below read the widgets as last drawn, not the part's data.
vengine::Color VehiclePartItem::PriceColor() const { return _txtGold->color; }
const std::string& VehiclePartItem::PriceText() const { return _txtGold->text; }
const std::string& VehiclePartItem::LevelText() const { return _txtLevel->text; }
bool VehiclePartItem::PriceBadgeShown() const { return _goGold->activeSelf(); }
bool VehiclePartItem::FreeBadgeShown() const { return _freeState->activeSelf(); }
bool VehiclePartItem::MaxBadgeShown() const { return _txtMax->activeSelf(); }
bool VehiclePartItem::GuideCircleShown() const { return _guideCircleAnimation->sceneObject().activeSelf(); }

void VehiclePartItem::OnEnable() {
  isUpgrading = false;
  if (!GameEntry::Event) return;
  _currency = GameEntry::Event->Subscribe<Event::CurrencyChangedEventArgs>(
      [this](const vengine::EventSender&, const Event::CurrencyChangedEventArgs& e) {
        // A change in gold can make the price affordable or not, so the slot is redrawn whichever
        // part caused it.
        if (e.CurrencyType == CurrencyType::Gold) UpdateState();
      });
  _unlocked = GameEntry::Event->Subscribe<VLM::VehicleUnlockedEventArgs>(
      [this](const vengine::EventSender&, const VLM::VehicleUnlockedEventArgs& e) {
        // The slot can be enabled before Init has given it a part, so _hasPart is tested before
        // the Ids.
        if (_hasPart && e.VehicleId == _partInfo.VehicleId) UpdateState();
      });
  _stateUpdated = GameEntry::Event->Subscribe<VLM::VehiclePartStateUpdatedEventArgs>(
      [this](const vengine::EventSender&, const VLM::VehiclePartStateUpdatedEventArgs& e) {
        // A part is identified by vehicle Id and part Id together; events for other slots stop
        // here.
        if (!_hasPart || e.VehicleId != _partInfo.VehicleId || e.VehiclePartId != _partInfo.Id) return;
        Reload();
        // A locked slot keeps its grey background, so only its badges and buttons are brought up
        // to date.
        if (VehicleUnlocked()) UpdateUpgradeState();
        UpdateLevelState();
      });
}

// Stops a slot that MainView::InitParts has switched off from reacting to events; when the slot is
// used again, Init redraws it from fresh data.
void VehiclePartItem::OnDisable() {
  _currency.Reset();
  _unlocked.Reset();
  _stateUpdated.Reset();
}

}  // namespace Velmora
