#pragma once
// The map list: one item per map, mutually exclusive; confirming selects an owned map (and
// the main view refreshes its map block through the record's OnAccepted) or offers a locked
// one for sale, staying open.

#include <memory>
#include <vector>

#include "game/ui/framework/BasePopup.h"

namespace vengine {
class Button;
class SceneObject;
class ToggleGroup;
class Transform;
class World;
}  // namespace vengine

namespace Velmora {

class MapItem;

class MapPopup : public BasePopup {
 public:
  static constexpr const char* FormName = "Map/MapPopup";
  static vengine::UIFormLogic* Build(vengine::World& world, vengine::Transform& parent, std::string& error);

  void OnItemSelected(MapItem* item);
  /// The confirm button.
  void Unlock();
  void SelectMap();
  const std::vector<MapItem*>& Items() const { return _itemList; }
  MapItem* SelectedItem() const { return _selectedItem; }
  vengine::Button* OkButton() const { return _btnOK; }

  void OnOpen(const std::any& userData) override;

 private:
  vengine::SceneObject* _content = nullptr;
  vengine::ToggleGroup* _tg = nullptr;
  vengine::Button* _btnOK = nullptr;
  std::vector<MapItem*> _itemList;
  MapItem* _selectedItem = nullptr;
  std::shared_ptr<BasePopupVo> _vo;
};

}  // namespace Velmora
