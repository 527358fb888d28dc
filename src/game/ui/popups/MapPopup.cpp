/*
 * Shows the maps as a row of toggles and acts on the chosen one when OK is pressed. Build makes an
 * empty content panel, and the first OnOpen fills it with cards; later openings only move the
 * selection. Card presses reach OnItemSelected, which sets _selectedItem, and Unlock reads that to
 * either select an owned map or open the purchase popup.
 */
#include "game/ui/popups/MapPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "game/analytics/AnalysisConstant.h"
#include "game/app/GameEntry.h"
#include "game/data/MapComponent.h"
#include "game/data/MapInfo.h"
#include "game/ui/framework/EventTriggerListener.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/popups/MapItem.h"
#include "game/ui/popups/MenuUi.h"

namespace Velmora {

vengine::UIFormLogic* MapPopup::Build(vengine::World& world, vengine::Transform& parent, std::string&) {
  using namespace vengine;
  SceneObject* root = nullptr;
  SceneObject* card = MenuUi::BuildDialog(world, parent, "MapPopup", root, {1740, 900}, MenuUi::Text("UI/Menu/ChooseMap"));
  auto* popup = root->AddComponent<MapPopup>();
  popup->_content = UIFactory::CreateRect(card, "Content", {0.5f, 0.5f}, {0, 0}, {1700, 440});
  popup->_tg = popup->_content->AddComponent<ToggleGroup>();
  popup->_btnOK = UIFactory::CreateButton(card, "OK", MenuUi::Text("UI/Menu/OK"), ButtonColor::Green, {0.5f, 0.0f}, {0, 50},
                                          {380, 130}, {}, 56);
  popup->closeBtn = UIFactory::CreateIconButton(card, "Close", "icon/close", ButtonColor::Grey, {1.0f, 1.0f}, {-30, -30}, 96);
  return popup;
}

void MapPopup::OnOpen(const std::any& userData) {
  BasePopup::OnOpen(userData);
  // Assigned on each opening, so the handler is replaced rather than added a second time.
  EventTriggerListener::Get(&_btnOK->sceneObject())->onClick = [this](vengine::SceneObject*) { Unlock(); };
  if (auto vo = RecordOf<BasePopupVo>(userData)) _vo = vo;
  MapInfo* selected = GameEntry::Map ? GameEntry::Map->GetSelectedMapInfo() : nullptr;
  const int selectedId = selected ? selected->Id : 0;
  if (_itemList.empty() && GameEntry::Map) {
    int index = 0;
    for (MapInfo* map : GameEntry::Map->GetAllMaps()) {
      MapItem* item = MapItem::Create(_content, index++);
      item->Init(map, map->Id == selectedId, _tg);
      item->OnSelected = [this](MapItem* it) { OnItemSelected(it); };
      // Init ran before OnSelected was set, so its toggle change was not reported and the
      // selection is recorded here.
      if (map->Id == selectedId) _selectedItem = item;
      _itemList.push_back(item);
    }
  } else {
    for (MapItem* item : _itemList) {
      item->UpdateState(item->Id() == selectedId);
      if (item->Id() == selectedId) _selectedItem = item;
    }
  }
  MenuUi::Send(Constant::Analysis::MapSwitchPopup);
}

void MapPopup::OnItemSelected(MapItem* item) { _selectedItem = item; }

void MapPopup::Unlock() {
  if (!_selectedItem || !_selectedItem->MapData() || IsClosing()) return;
  MapInfo* map = _selectedItem->MapData();
  // An owned map is selected, the opener's callback runs and the popup closes. For a locked map
  // this popup stays open behind the purchase popup.
  if (map->IsUnlock) {
    SelectMap();
    auto vo = _vo;
    if (vo && vo->OnAccepted) vo->OnAccepted();
    Close(true, {});
    return;
  }
  auto vo = std::make_shared<MapUnlockPopupVo>();
  vo->MapId = map->Id;
  vo->MapName = map->MapName;
  vo->MapDesc = map->MapDesc;
  vo->MapIcon = _selectedItem->MapIcon();
  vo->UnlockGold = map->UnlockGold;
  vengine::Ref<MapItem> item(_selectedItem);
  // Accepting the purchase only marks the card as unlocked; the player presses OK again to select
  // the map. The Ref covers a card destroyed in the meantime.
  vo->OnAccepted = [item] {
    if (MapItem* i = item.get()) i->Unlock();
  };
  if (GameEntry::UI) UIExtension::OpenPopup(*GameEntry::UI, "Map/MapUnlockPopup", UIExtension::PopupData(vo));
}

// Unlock calls this before OnAccepted, so the selection is made by the time the callback runs.
void MapPopup::SelectMap() {
  if (!_selectedItem) return;
  const int id = _selectedItem->Id();
  if (GameEntry::Map) GameEntry::Map->Select(id);
  MenuUi::Send(Constant::Analysis::MapSwitchSuccess, {{Constant::Analysis::MapId, std::to_string(id)}});
}

}  // namespace Velmora
