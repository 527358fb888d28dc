/*
 * Builds a carousel panel and keeps its look in step with the lock state of its vehicle. Create
 * makes the widgets, and Init must follow to bind the VehicleInfo, which the panel points to
 * without owning it. MainView calls OnCentered, DisOnCentered and OnUpgrade, while the unlock
 * event, heard as long as the panel is enabled, leads to RefreshLock. The panel does not unlock
 * anything itself: a press on the overlay only opens the popup.
 */
#include "game/ui/main/VehicleItem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TweenManager.h"
#include "engine/core/World.h"
#include "engine/framework/EventComponent.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/app/GameEntry.h"
#include "game/app/events/GameEvents.h"
#include "game/data/VehicleComponent.h"
#include "game/data/VehicleInfo.h"
#include "game/ui/framework/BasePopupVo.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/main/MenuArt.h"
#include "game/ui/popups/MenuUi.h"

namespace Velmora {

VehicleItem* VehicleItem::Create(vengine::SceneObject* parent) {
  using namespace vengine;
  SceneObject* panel = UIFactory::CreateRect(parent, "VehicleItem", {0.5f, 0.5f}, {0, 0}, {560, 400});
  auto* item = panel->AddComponent<VehicleItem>();
  item->_vehicleIcon = UIFactory::CreateImage(panel, "Icon", "", {0.5f, 0.5f}, {0, 30}, {440, 264});
  item->_vehicleIcon->preserveAspect = true;
  item->_txtName = UIFactory::CreateText(panel, "Name", "", 58, {0.5f, 0.0f}, {0, 0}, {540, 80}, TextLook::Title);
  item->_rtfName = item->_txtName->GetComponent<RectTransform>();
  // Anchor and pivot both lie on the bottom edge, so y = 0 stands the name on the panel's lower
  // edge and the -150 of a panel off the centre drops it below.
  item->_rtfName->pivot = {0.5f, 0.0f};

  // The lock overlay: a padlock and the price badge; pressing it offers the unlock.
  SceneObject* lock = UIFactory::CreateRect(panel, "LockState", {0.5f, 0.5f}, {0, 30}, {440, 264});
  item->_lockState = lock;
  // The button belongs to the overlay itself, so it disappears with it once the vehicle is
  // unlocked.
  item->_btnUnlock = lock->AddComponent<Button>();
  item->_btnUnlock->targetGraphic =
      UIFactory::CreateImage(lock, "Lock", "icon/lock", {0.5f, 0.5f}, {0, 30}, {120, 120});
  SceneObject* pill = &UIFactory::CreateImage(lock, "Price", "ui/pill_dark", {0.5f, 0.5f}, {0, -80}, {250, 76})->sceneObject();
  item->_goldUnlock = &UIFactory::CreateImage(pill, "Gold", "icon/coin", {0.0f, 0.5f}, {42, 0}, {56, 56})->sceneObject();
  item->_adUnlock = &UIFactory::CreateImage(pill, "Video", "icon/video", {0.0f, 0.5f}, {42, 0}, {60, 60})->sceneObject();
  item->_txtUnlockGold = UIFactory::CreateText(pill, "Gold", "", 42, {0.5f, 0.5f}, {24, 0}, {170, 64}, TextLook::Gold);
  item->_btnUnlock->onClick.AddListener([item] { item->Unlock(); });
  // Nothing above adds an Animator, so this may be null; OnUpgrade tests it before use.
  item->_animator = panel->GetComponent<Animator>();
  return item;
}

void VehicleItem::Init(VehicleInfo* vehicle, bool selected) {
  _vehicleInfo = vehicle;
  // With no vehicle the panel stays empty and IsUnlock answers false.
  if (!vehicle) return;
  _txtName->text = MenuUi::Text(vehicle->Name);
  RefreshLock();
  // A vehicle a video unlocks has no price: its badge reads "Free" beside the video sign.
  if (_txtUnlockGold) {
    _txtUnlockGold->text = vehicle->UnlockType == 1 ? std::to_string(vehicle->UnlockGold) : MenuUi::Text("UI/Vehicle/Free");
  }
  if (_rtfName) _rtfName->anchoredPosition = selected ? vengine::Vector2{0, 0} : vengine::Vector2{0, -150};
  // The drawn side view stands in until the picture file arrives (and stays when there is none).
  _vehicleIcon->sprite = MenuArt::VehicleSprite(vehicle->TemplateName);
  // The load may finish after the panel is destroyed, so the callback holds a Ref and not the raw
  // pointer.
  vengine::Ref<vengine::Image> icon(_vehicleIcon);
  UIExtension::LoadSprite("Vehicle/" + vehicle->TemplateName + ".png", [icon](const std::string& sprite) {
    if (vengine::Image* image = icon.get()) {
      image->sprite = sprite;
      image->SetEnabled(true);
    }
  });
}

void VehicleItem::RefreshLock() {
  const bool locked = !IsUnlock();
  MenuUi::SetActive(_lockState, locked);
  // The grey-out look of the picture while the lock overlay shows.
  _vehicleIcon->grey = locked;
  _vehicleIcon->color = locked ? vengine::Color{0.55f, 0.55f, 0.6f, 1.0f} : vengine::Color::White();
  // Type 1 shows the gold badge and type 2 the video badge. Another value, or a missing vehicle,
  // shows neither.
  const int type = _vehicleInfo ? _vehicleInfo->UnlockType : 0;
  MenuUi::SetActive(_goldUnlock, locked && type == 1);
  MenuUi::SetActive(_adUnlock, locked && type == 2);
}

std::string VehicleItem::VehicleIcon() const { return _vehicleIcon ? _vehicleIcon->sprite : std::string(); }

bool VehicleItem::IsUnlock() const { return _vehicleInfo && _vehicleInfo->IsUnlock; }

void VehicleItem::OnCentered() {
  if (_rtfName) _rtfName->anchoredPosition = {0, 0};
  // Centring a panel is what selects its vehicle, and this holds for a locked one too.
  if (_vehicleInfo && GameEntry::Vehicle) GameEntry::Vehicle->Select(_vehicleInfo->Id);
}

void VehicleItem::DisOnCentered() {
  if (_rtfName) _rtfName->anchoredPosition = {0, -150};
}

void VehicleItem::Unlock() {
  // The lock test and the click sound are here and not in ShowUnlock, because MainView::StartGame
  // and VehiclePartItem::Upgrade do both themselves before they call it.
  if (!_vehicleInfo || IsUnlock()) return;
  MenuUi::PlayClick();
  ShowUnlock();
}

void VehicleItem::ShowUnlock() {
  if (!_vehicleInfo || !GameEntry::UI) return;
  auto vo = std::make_shared<VehicleUnlockPopupVo>();
  vo->VehicleId = _vehicleInfo->Id;
  vo->VehicleName = MenuUi::Text(_vehicleInfo->Name);
  vo->VehicleDesc = MenuUi::Text(_vehicleInfo->Desc);
  vo->UnlockGold = _vehicleInfo->UnlockGold;
  // Passes on the sprite shown at this moment, which is the drawn side view if the picture file
  // has not arrived.
  vo->VehicleIcon = VehicleIcon();
  vo->IsDefault = _vehicleInfo->IsDefault;
  vo->UnlockType = _vehicleInfo->UnlockType;
  UIExtension::OpenPopup(*GameEntry::UI, "VehicleUnlockPopup", UIExtension::PopupData(vo));
}

void VehicleItem::OnUpgrade() {
  if (_animator) _animator->SetTrigger(Upgrade);
  // The picture gives a short bounce.
  vengine::Transform* t = &_vehicleIcon->transform();
  // Back to full size first: an upgrade during a running bounce would otherwise start the next one
  // from a size in between.
  t->SetLocalScale({1, 1, 1});
  auto punch = world().tweens().Punch<float>([t] { return t->localScale().x; },
                                             [t](float s) { t->SetLocalScale({s, s, 1}); }, 0.15f, 0.4f);
  // The lambdas hold a raw transform pointer, so the tween is linked to this component's life.
  punch->SetUpdate(true).SetLink(lifeLink());
}

void VehicleItem::OnEnable() {
  if (!GameEntry::Event) return;
  _unlocked = GameEntry::Event->Subscribe<VLM::VehicleUnlockedEventArgs>(
      [this](const vengine::EventSender&, const VLM::VehicleUnlockedEventArgs& e) {
        // The panel can be enabled before Init has bound a vehicle, hence the null test.
        if (_vehicleInfo && e.VehicleId == _vehicleInfo->Id) RefreshLock();
      });
}

void VehicleItem::OnDisable() { _unlocked.Reset(); }

}  // namespace Velmora
