/*
 * Builds one map card and keeps its look in step with its toggle and the map's lock flag. Create
 * lays out the parts and hooks the toggle to OnToggle; Init then fills them from a MapInfo that
 * the card only points to, so that record has to outlive it. OnToggle drives the selected look and
 * reports through OnSelected, while Unlock flips the lock once the map is bought.
 */
#include "game/ui/popups/MapItem.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "game/data/MapInfo.h"
#include "game/data/MapUtil.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/popups/MenuUi.h"
#include "game/world/SkyArt.h"

namespace Velmora {

MapItem* MapItem::Create(vengine::SceneObject* parent, int index) {
  using namespace vengine;
  // Centres the row on index 2: index 0 gives -660, 2 gives 0 and 4 gives 660. The step of 330
  // leaves 30 between cards 300 wide.
  const float x = (static_cast<float>(index % 5) - 2.0f) * 330.0f;
  SceneObject* o = UIFactory::CreatePanel(parent, "MapItem" + std::to_string(index), {0.5f, 0.5f}, {x, 0}, {300, 420});
  auto* item = o->AddComponent<MapItem>();
  item->_imgIcon = UIFactory::CreateImage(o, "Picture", "", {0.5f, 0.5f}, {0, 95}, {260, 180});
  item->_tg = o->AddComponent<Toggle>();
  item->_tg->targetGraphic = item->_imgIcon;
  Image* frame = UIFactory::CreateImage(o, "Selected", "ui/pill", {0.5f, 0.5f}, {0, -218}, {200, 14}, UIStyle::Gold);
  frame->raycastTarget = false;
  item->_tg->graphic = frame;
  SceneObject* nameHolder = UIFactory::CreateRect(o, "NameHolder", {0.5f, 0.5f}, {0, -25}, {280, 56});
  item->_txtMapName = UIFactory::CreateText(nameHolder, "Name", "", 42, {0.5f, 0.5f}, {0, -15}, {280, 56}, TextLook::Body);
  item->_rtfMapName = item->_txtMapName->GetComponent<RectTransform>();
  item->_txtMaxDistance = UIFactory::CreateText(o, "Best", "", 28, {0.5f, 0.5f}, {0, -80}, {280, 40}, TextLook::Body);
  item->_txtLevelDistance = UIFactory::CreateText(o, "Next", "", 28, {0.5f, 0.5f}, {0, -116}, {280, 40}, TextLook::Body);
  // Coin, price and padlock are children of this pill, so one SetActive shows or hides the whole
  // lock display.
  SceneObject* lock = &UIFactory::CreateImage(o, "Lock", "ui/pill_dark", {0.5f, 0.5f}, {0, -170}, {220, 60})->sceneObject();
  item->_lockState = lock;
  UIFactory::CreateImage(lock, "Coin", "icon/coin", {0.0f, 0.5f}, {36, 0}, {46, 46});
  item->_txtUnlockGold = UIFactory::CreateText(lock, "Price", "", 34, {0.5f, 0.5f}, {20, 0}, {160, 52}, TextLook::Gold);
  UIFactory::CreateImage(lock, "Padlock", "icon/lock", {0.0f, 0.5f}, {-34, 0}, {56, 56});
  item->_unLockState = &UIFactory::CreateImage(o, "Owned", "icon/flag", {0.5f, 0.5f}, {0, -170}, {50, 50})->sceneObject();
  item->_tg->onValueChanged.AddListener([item](bool on) { item->OnToggle(on); });
  return item;
}

void MapItem::OnToggle(bool on) {
  const float s = on ? 1.1f : 1.0f;
  transform().SetLocalScale({s, s, 1});
  if (_rtfMapName) _rtfMapName->anchoredPosition = on ? vengine::Vector2{0, 0} : vengine::Vector2{0, -15};
  // Only switching on is reported; a card being switched off just shrinks back.
  if (on && OnSelected) OnSelected(this);
}

void MapItem::Init(MapInfo* map, bool selected, vengine::ToggleGroup* group) {
  _mapInfo = map;
  if (!map) return;
  _tg->SetGroup(group);
  // The texts are written into the shared record, from which MapPopup later copies them for the
  // unlock popup.
  map->MapName = MapUtil::GetMapName(map->Id);
  map->MapDesc = MapUtil::GetMapDesc(map->Id);
  _tg->SetIsOn(selected);
  // Called directly so that size and name position are right even if SetIsOn raises no change
  // event.
  OnToggle(selected);
  _txtMapName->text = map->MapName;
  _txtMaxDistance->text = MenuUi::Format("UI/Menu/Best", MapUtil::GetDistanceText(map->MaxDistance));
  _txtLevelDistance->text =
      MenuUi::Format("UI/Menu/NextLevel", MapUtil::GetDistanceText(static_cast<float>(map->NextLevelDistance)));
  _txtUnlockGold->text = std::to_string(map->UnlockGold);
  _lockState->SetActive(!map->IsUnlock);
  _unLockState->SetActive(map->IsUnlock);
  // The sky sprite shows until the picture arrives; for Id 3 that is Map/map_home3.jpg. The Ref
  // covers an image destroyed before the load finishes.
  _imgIcon->sprite = SkySprite(map->Id);
  vengine::Ref<vengine::Image> icon(_imgIcon);
  UIExtension::LoadSprite(fmt::format("Map/map_home{}.jpg", map->Id), [icon](const std::string& sprite) {
    if (vengine::Image* i = icon.get()) i->sprite = sprite;
  });
}

void MapItem::UpdateState(bool selected) { _tg->SetIsOn(selected); }

void MapItem::Unlock() {
  if (!_mapInfo) return;
  // Writes to the shared MapInfo, so the next OK press in MapPopup finds the map owned and selects
  // it. No gold is taken here.
  _mapInfo->IsUnlock = true;
  _lockState->SetActive(false);
  _unLockState->SetActive(true);
}

// 0 stands for no map, the same id MapPopup falls back to when nothing is selected.
int MapItem::Id() const { return _mapInfo ? _mapInfo->Id : 0; }
std::string MapItem::MapIcon() const { return _imgIcon ? _imgIcon->sprite : std::string(); }
bool MapItem::LockShown() const { return _lockState && _lockState->activeSelf(); }

}  // namespace Velmora
