/*
 * Builds the menu's widgets in code and drives them while the view is open. Build creates the tree
 * and wires most buttons, OnInit hooks the carousel, and OnOpen subscribes to events, fills the
 * texts and creates the vehicle panels if there are none yet. From then on _currentSelectIndex
 * links the carousel to the part slots: OnPanelCentered stores it and binds the slots to the
 * centred vehicle. The last steps of an opening, such as moving the carousel to the selected
 * panel, wait in the NextFrame routine. OnClose ends the event subscriptions that OnOpen started.
 */
#include "game/ui/main/MainView.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TweenManager.h"
#include "engine/core/World.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/SettingComponent.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/ads/AdComponent.h"
#include "game/app/Constant.h"
#include "game/analytics/AnalysisConstant.h"
#include "game/app/BuiltinDataComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/events/GameEvents.h"
#include "game/app/procedures/SceneProcedures.h"
#include "game/data/GameComponent.h"
#include "game/data/GuideComponent.h"
#include "game/data/MapComponent.h"
#include "game/data/MapInfo.h"
#include "game/data/MapUtil.h"
#include "game/data/VehicleComponent.h"
#include "game/data/VehicleInfo.h"
#include "game/ui/framework/BasePopupVo.h"
#include "game/ui/framework/EventTriggerListener.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/guide/GuideCircleAnimation.h"
#include "game/ui/main/DesktopShortcuts.h"
#include "game/ui/main/VehicleItem.h"
#include "game/ui/main/VehiclePartItem.h"
#include "game/ui/popups/MenuUi.h"
#include "game/ui/widgets/LoadingPage.h"
#include "game/world/SkyArt.h"

namespace Velmora {
namespace {

// Without a guide component this answers false, so the ring on the start button stays hidden.
bool UpgradeGuideDone() { return GameEntry::Guide && GameEntry::Guide->IsCompleted(GuidePart::UpgradeGuide); }
// Tests whether the key exists, not what it holds: a flag stored as false would count as set.
// Without a setting component it answers false, as if nothing had been stored.
bool HasKey(const char* key) { return GameEntry::Setting && GameEntry::Setting->HasSetting(key); }

GuideCircleAnimation* AddRing(vengine::SceneObject* parent, vengine::Vector2 size) {
  using namespace vengine;
  Image* ring = UIFactory::CreateImage(parent, "GuideCircle", "ui/ring", {0.5f, 0.5f}, {0, 0}, size, Color{1, 1, 0.7f, 0.8f});
  // The ring lies over the button it marks, so it has to let presses through to it.
  ring->raycastTarget = false;
  auto* cg = ring->sceneObject().AddComponent<CanvasGroup>();
  auto* anim = ring->sceneObject().AddComponent<GuideCircleAnimation>();
  anim->_rtfCircleMask = ring->GetComponent<RectTransform>();
  anim->_cgCircle = cg;
  // Starts hidden; RefreshStartCircle decides when it shows and starts its animation.
  ring->sceneObject().SetActive(false);
  return anim;
}

}  // namespace

// Later children lie over earlier ones, so the order of creation matters: sky and hills come
// first, and the top bar follows the carousel to stay pressable. The widgets' texts and pictures
// that depend on game data stay empty or "0" until OnOpen.
vengine::UIFormLogic* MainView::Build(vengine::World& world, vengine::Transform& parent, std::string&) {
  using namespace vengine;
  SceneObject* root = world.CreateObject("MainView", &parent);
  root->AddComponent<RectTransform>()->SetStretch();
  auto* view = root->AddComponent<MainView>();

  Image* sky = UIFactory::CreateImage(root, "Sky", "ui/sky", {0.5f, 0.5f}, {0, 0}, {0, 0});
  sky->GetComponent<RectTransform>()->SetStretch();
  Image* hills = UIFactory::CreateImage(root, "Hills", "ui/hills", {0.5f, 0.0f}, {0, 0}, {0, 420});
  auto* hr = hills->GetComponent<RectTransform>();
  // The anchors span the parent's bottom edge, so the width follows the parent with 0 added to it,
  // while the height stays at 420.
  hr->anchorMin = {0, 0};
  hr->anchorMax = {1, 0};
  hr->pivot = {0.5f, 0};
  hr->sizeDelta = {0, 420};

  // The carousel of vehicles.
  ScrollSnap* snap = UIFactory::CreateCarousel(root, "Vehicles", {0.5f, 0.5f}, {0, 215}, {1500, 380});
  // The same number as the panel width in VehicleItem::Create; a change to one calls for a look at
  // the other.
  snap->panelSpacing = 560;
  snap->sideScale = 0.7f;
  view->_snap = snap;
  view->_preArrow = snap->previousArrow.get();
  view->_nextArrow = snap->nextArrow.get();

  // Top bar: gold, questionnaire, settings (over the carousel's touch area, which reaches up to it).
  view->_txtGold = UIFactory::CreateCounter(root, "Gold", "icon/coin", "0", {0.0f, 1.0f}, {200, -70}, 320);
  view->_btnSetting = UIFactory::CreateIconButton(root, "Setting", "icon/settings", ButtonColor::Blue, {1.0f, 1.0f}, {-90, -80}, 112);
  Button* questionnaire = UIFactory::CreateButton(root, "Questionnaire", MenuUi::Text("UI/Menu/Questionnaire"),
                                                  ButtonColor::Orange, {1.0f, 1.0f}, {-360, -80}, {360, 112}, "icon/gem", 38);
  view->_btnQuestionnaire = &questionnaire->sceneObject();

  // The part slots, in slot order.
  for (int i = 0; i < PartSlotCount; ++i) {
    // Centres the row on x = 0: slot 0 gets (0 - 2.5) * 252 = -630 and slot 5 gets 630. A slot is
    // 236 wide, which leaves gaps of 16. InitParts repeats the step of 252 when it centres fewer
    // slots.
    const float x = (static_cast<float>(i) - (PartSlotCount - 1) / 2.0f) * 252.0f;
    view->_partItemList[static_cast<std::size_t>(i)] = VehiclePartItem::Create(root, i, {x, -115});
  }

  // The map block, bottom left.
  SceneObject* map = UIFactory::CreatePanel(root, "Map", {0.5f, 0.5f}, {-560, -345}, {600, 170}, true);
  // Picture and texts are created empty; RefreshMap fills them from the selected map.
  view->_mapIcon = UIFactory::CreateImage(map, "Picture", "", {0.0f, 0.5f}, {90, 0}, {150, 130});
  view->_txtMapName = UIFactory::CreateText(map, "Name", "", 40, {0.0f, 0.5f}, {185, 45}, {390, 56}, TextLook::Title);
  view->_txtMaxDistance = UIFactory::CreateText(map, "Best", "", 30, {0.0f, 0.5f}, {185, -4}, {390, 44}, TextLook::Label);
  view->_txtNextLevelDistance = UIFactory::CreateText(map, "Next", "", 30, {0.0f, 0.5f}, {185, -46}, {390, 44}, TextLook::Gold);
  view->_btnMap = UIFactory::CreateButton(root, "MapButton", MenuUi::Text("UI/Menu/Map"), ButtonColor::Blue, {0.5f, 0.5f},
                                          {-40, -345}, {240, 140}, "icon/map", 40);

  // Start, bottom right, with its tutorial ring.
  view->_btnStart = UIFactory::CreateButton(root, "Start", MenuUi::Text("UI/Menu/Start"), ButtonColor::Green, {0.5f, 0.5f},
                                            {560, -345}, {460, 160}, "icon/play", 64);
  view->_guideCircleAnimation = AddRing(&view->_btnStart->sceneObject(), {300, 300});

  // The start button is missing here because OnOpen sets its click handler through an
  // EventTriggerListener.
  view->_btnSetting->onClick.AddListener([view] { view->OpenSetting(); });
  view->_btnMap->onClick.AddListener([view] { view->OpenMap(); });
  questionnaire->onClick.AddListener([view] { view->OpenQuestionnaire(); });
  return view;
}

void MainView::OnInit(const std::any& userData) {
  BaseView::OnInit(userData);
  DesktopShortcuts::Ensure(world());
  // Added here and not in OnOpen, which is written to run again for the same view and would add
  // one more listener each time.
  if (_snap) _snap->onPanelCentered.AddListener([this](int c, int p) { OnPanelCentered(c, p); });
}

void MainView::OnOpen(const std::any& userData) {
  BaseView::OnOpen(userData);
  if (GameEntry::Event) {
    // The handlers capture this, so each subscription is kept in a member that OnClose resets.
    _guideCompleted = GameEntry::Event->Subscribe<VLM::GuideCompletedEventArgs>(
        [this](const vengine::EventSender&, const VLM::GuideCompletedEventArgs& e) {
          if (e.Part == GuidePart::UpgradeGuide) RefreshStartCircle();
        });
    _upgraded = GameEntry::Event->Subscribe<VLM::VehicleUpgradedEventArgs>(
        [this](const vengine::EventSender&, const VLM::VehicleUpgradedEventArgs& e) {
          // The panels are matched by vehicle Id, so only the upgraded vehicle's picture bounces.
          for (VehicleItem* item : _itemList) {
            if (item->GetVehicleInfo() && item->GetVehicleInfo()->Id == e.VehicleId) item->OnUpgrade();
          }
        });
    _gold = GameEntry::Event->Subscribe<Event::CurrencyChangedEventArgs>(
        [this](const vengine::EventSender&, const Event::CurrencyChangedEventArgs& e) {
          if (e.CurrencyType == CurrencyType::Gold && _txtGold) _txtGold->text = std::to_string(e.Result);
        });
  }
  // The opener passes a ProcedureMain as a const void* inside the any. This form of any_cast gives
  // null for another type instead of throwing, and _procedureMain then keeps its former value. The
  // cast back is unchecked, so a const void* handed in here must point to a ProcedureMain.
  if (const auto* owner = std::any_cast<const void*>(&userData)) {
    _procedureMain = static_cast<ProcedureMain*>(const_cast<void*>(*owner));
  }
  // Assigned rather than added, so a second opening replaces the handler and one press does not
  // start twice.
  if (_btnStart) EventTriggerListener::Get(&_btnStart->sceneObject())->onClick = [this](vengine::SceneObject*) { StartGame(); };
  // Keeps the first centring after an opening out of the analytics; OnPanelCentered sets it again.
  _isOpenedView = false;
  if (_txtGold) _txtGold->text = std::to_string(MenuUi::Gold());

  MenuUi::SetActive(_btnQuestionnaire, !(GameEntry::Game && GameEntry::Game->HasFinishedQuestionnaires()));
  RefreshMap();

  VehicleInfo* selected = GameEntry::Vehicle ? GameEntry::Vehicle->GetSelectedVehicle() : nullptr;
  // The panels are created once and kept; a later opening finds the list filled and takes the
  // other branch.
  if (_itemList.empty() && GameEntry::Vehicle) {
    for (VehicleInfo* vehicle : GameEntry::Vehicle->GetAllVehicles()) {
      VehicleItem* item = VehicleItem::Create(_snap->content.get() ? &_snap->content->sceneObject() : &sceneObject());
      const bool isSelected = selected && vehicle->Id == selected->Id;
      item->Init(vehicle, isSelected);
      if (isSelected) {
        // Read before the push_back below, so the size is the index this panel is about to get.
        _currentSelectIndex = static_cast<int>(_itemList.size());
        InitParts(item, vehicle);
      }
      _itemList.push_back(item);
    }
  } else if (_currentSelectIndex >= 0 && _currentSelectIndex < static_cast<int>(_itemList.size())) {
    // On a later opening only the slots are bound again, to the panel centred last and the vehicle
    // selected now.
    InitParts(_itemList[static_cast<std::size_t>(_currentSelectIndex)], selected);
  }

  StartRoutine(NextFrame());
  if (GameEntry::Ad) GameEntry::Ad->ShowBanner(GameEntry::Ad->GetBannerAdId(0), BannerPosition::Bottom);
  MenuUi::Send(Constant::Analysis::Menu);
}

// Binds the first slots to the vehicle's parts and hides the rest. A null vehicle counts as having
// 0 parts, so it hides every slot; parts beyond the last slot are logged and not shown.
void MainView::InitParts(VehicleItem* item, VehicleInfo* vehicle) {
  const std::size_t parts = vehicle ? vehicle->VehiclePartList.size() : 0;
  if (parts > _partItemList.size()) {
    vengine::Log::Errorf("Vehicle {} has {} parts but the garage has {} slots", vehicle->Id, parts, _partItemList.size());
  }
  for (std::size_t i = 0; i < _partItemList.size(); ++i) {
    VehiclePartItem* slot = _partItemList[i];
    if (!slot) continue;
    const bool used = i < parts;
    slot->sceneObject().SetActive(used);
    // Also guards the lines below against a null vehicle, for which no slot is used.
    if (!used) continue;
    // The used slots stay centred under the carousel.
    const float shown = static_cast<float>(std::min(parts, _partItemList.size()));
    if (auto* rect = slot->GetComponent<vengine::RectTransform>()) {
      // With 4 parts, slot 0 moves to (0 - 1.5) * 252 = -378 and slot 3 to 378. Only x changes;
      // the row keeps the height Build gave it.
      rect->anchoredPosition.x = (static_cast<float>(i) - (shown - 1.0f) / 2.0f) * 252.0f;
    }
    slot->Init(item, vehicle->VehiclePartList[i]);
  }
}

// Finishes an opening one frame later. OnOpen has set _currentSelectIndex by the time it starts
// this, and the Ref is tested after the wait because the view may be gone by then.
vengine::Routine MainView::NextFrame() {
  vengine::Ref<MainView> self(this);
  co_await vengine::NextFrame();
  if (!self) co_return;
  if (self->_snap) self->_snap->GoToPanel(self->_currentSelectIndex, true);
  if (GameEntry::BuiltinData && GameEntry::BuiltinData->LoadingPage()) GameEntry::BuiltinData->LoadingPage()->CloseLoading();
  self->RefreshStartCircle();
  // The questionnaire is offered unasked only once: the key is stored right after the attempt,
  // whatever came of it, and later openings leave it to the button.
  if (!HasKey(FirstShowQuestionnaire)) {
    if (GameEntry::Game) {
      GameEntry::Game->TryShowQuestionnaire([self] {
        if (self) MenuUi::SetActive(self->_btnQuestionnaire, false);
      });
    }
    if (GameEntry::Setting) GameEntry::Setting->SetBool(FirstShowQuestionnaire, true);
  }
}

void MainView::RefreshMap() {
  MapInfo* map = GameEntry::Map ? GameEntry::Map->GetSelectedMapInfo() : nullptr;
  // With no selected map the block keeps what it showed before.
  if (!map) return;
  _txtMapName->text = MapUtil::GetMapName(map->Id);
  _txtMaxDistance->text = MenuUi::Format("UI/Menu/Best", MapUtil::GetDistanceText(map->MaxDistance));
  _txtNextLevelDistance->text =
      MenuUi::Format("UI/Menu/NextLevel", MapUtil::GetDistanceText(static_cast<float>(map->NextLevelDistance)));
  // Gives the block a picture at once. The load callback replaces it when the file's sprite
  // arrives, and goes through a Ref because the image may be destroyed before that.
  _mapIcon->sprite = SkySprite(map->Id);
  vengine::Ref<vengine::Image> icon(_mapIcon);
  UIExtension::LoadSprite(fmt::format("Map/map_home{}.jpg", map->Id), [icon](const std::string& sprite) {
    if (vengine::Image* i = icon.get()) i->sprite = sprite;
  });
}

bool MainView::StartCircleShown() const {
  return _guideCircleAnimation && _guideCircleAnimation->sceneObject().activeSelf();
}

void MainView::RefreshStartCircle() {
  if (!_guideCircleAnimation) return;
  // The ring shows from the end of the upgrade guide until the first start after it. StartGame
  // stores the key under the same condition, which ends that span.
  const bool show = UpgradeGuideDone() && !HasKey(FirstClickStart);
  _guideCircleAnimation->sceneObject().SetActive(show);
  if (show) _guideCircleAnimation->Play(1.5f);
}

void MainView::OnPanelCentered(int centered, int previous) {
  // Stored before the range checks, which is why OnOpen tests the index before using it.
  _currentSelectIndex = centered;
  const int count = static_cast<int>(_itemList.size());
  if (previous >= 0 && previous < count && previous != centered) _itemList[static_cast<std::size_t>(previous)]->DisOnCentered();
  if (centered < 0 || centered >= count) return;
  VehicleItem* item = _itemList[static_cast<std::size_t>(centered)];
  // This also selects the vehicle in the vehicle component, so it comes before the lookup below.
  item->OnCentered();
  // Looks the vehicle up by Id and falls back to the panel's own pointer when the component or
  // that pointer is missing.
  VehicleInfo* vehicle = GameEntry::Vehicle && item->GetVehicleInfo() ? GameEntry::Vehicle->GetVehicle(item->GetVehicleInfo()->Id)
                                                                       : item->GetVehicleInfo();
  InitParts(item, vehicle);
  if (_isOpenedView && vehicle) {
    // Reports "-1" for an unlocked vehicle, "0" for a locked one the gold does not cover and "1"
    // for a locked one it does. With 500 gold, a price of 800 gives "0" and a price of 500 gives
    // "1".
    const char* para = vehicle->IsUnlock ? "-1" : (MenuUi::Gold() < vehicle->UnlockGold ? "0" : "1");
    MenuUi::Send(Constant::Analysis::CarSwitch,
                 {{Constant::Analysis::CarId, std::to_string(vehicle->Id)}, {Constant::Analysis::CustomPara, para}});
  }
  _isOpenedView = true;
}

// A locked vehicle in the centre opens its unlock popup in place of the run.
void MainView::StartGame() {
  PlayUISound(Constant::Sound::BtnClick);
  if (!_snap) return;
  // Asks the carousel for its index at the moment of the press, while _currentSelectIndex follows
  // its centring callback.
  const int index = _snap->centeredIndex();
  if (index < 0 || index >= static_cast<int>(_itemList.size())) return;
  VehicleItem* item = _itemList[static_cast<std::size_t>(index)];
  if (!item->IsUnlock()) {
    item->ShowUnlock();
    return;
  }
  if (_procedureMain) _procedureMain->StartGame();
  // Stored only once the upgrade guide is done; an earlier start would otherwise use up the ring
  // before it was ever shown.
  if (UpgradeGuideDone() && !HasKey(FirstClickStart) && GameEntry::Setting) GameEntry::Setting->SetBool(FirstClickStart, true);
}

void MainView::OpenSetting() {
  PlayUISound(Constant::Sound::BtnClick);
  if (GameEntry::UI) UIExtension::OpenPopup(*GameEntry::UI, "SettingPopup");
}

void MainView::OpenMap() {
  PlayUISound(Constant::Sound::BtnClick);
  auto vo = std::make_shared<BasePopupVo>();
  vengine::Ref<MainView> self(this);
  // The popup calls this when a choice is accepted, and the block then shows the newly selected
  // map. The Ref covers a view that is gone before the popup.
  vo->OnAccepted = [self] {
    if (self) self->RefreshMap();
  };
  if (GameEntry::UI) UIExtension::OpenPopup(*GameEntry::UI, "Map/MapPopup", UIExtension::PopupData(vo));
}

void MainView::OpenQuestionnaire() {
  if (!GameEntry::Game) return;
  vengine::Ref<MainView> self(this);
  GameEntry::Game->TryShowQuestionnaire([self] {
    if (self) MenuUi::SetActive(self->_btnQuestionnaire, false);
  });
}

void MainView::OnClose(bool isShutdown, const std::any& userData) {
  _guideCompleted.Reset();
  _upgraded.Reset();
  _gold.Reset();
  // Hides the same banner that OnOpen showed, both by index 0; a shutdown skips the call.
  if (!isShutdown && GameEntry::Ad) GameEntry::Ad->HideBanner(GameEntry::Ad->GetBannerAdId(0));
  vengine::UIFormLogic::OnClose(isShutdown, userData);
}

}  // namespace Velmora
