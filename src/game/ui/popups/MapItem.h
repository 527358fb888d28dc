#pragma once
// One map of the map list: picture, name, best and next-level distances, and either the price
// (locked) or nothing (owned). Its toggle belongs to the list's group; switching it on grows
// the item, raises the name and reports the item as selected.

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace vengine {
class Image;
class RectTransform;
class SceneObject;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace vengine

namespace Velmora {

struct MapInfo;

class MapItem : public vengine::Component {
 public:
  std::function<void(MapItem*)> OnSelected;

  static MapItem* Create(vengine::SceneObject* parent, int index);

  void Init(MapInfo* map, bool selected, vengine::ToggleGroup* group);
  void UpdateState(bool selected);
  void Unlock();

  MapInfo* MapData() const { return _mapInfo; }
  int Id() const;
  std::string MapIcon() const;
  vengine::Toggle* GetToggle() const { return _tg; }
  bool LockShown() const;

 private:
  void OnToggle(bool on);

  vengine::Text* _txtMapName = nullptr;
  vengine::Text* _txtMaxDistance = nullptr;
  vengine::Text* _txtLevelDistance = nullptr;
  vengine::Image* _imgIcon = nullptr;
  vengine::SceneObject* _lockState = nullptr;
  vengine::SceneObject* _unLockState = nullptr;
  vengine::Text* _txtUnlockGold = nullptr;
  vengine::Toggle* _tg = nullptr;
  vengine::RectTransform* _rtfMapName = nullptr;
  MapInfo* _mapInfo = nullptr;
};

}  // namespace Velmora
