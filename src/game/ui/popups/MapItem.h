#pragma once
// One map of the map list: picture, name, best and next-level distances, and either the price
// (locked) or nothing (owned). Its toggle belongs to the list's group; switching it on grows
// the item, raises the name and reports the item as selected.

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace velmora {
class Image;
class RectTransform;
class SceneObject;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace velmora

namespace Velmora {

struct MapInfo;

class MapItem : public velmora::Component {
 public:
  std::function<void(MapItem*)> OnSelected;

  static MapItem* Create(velmora::SceneObject* parent, int index);

  void Init(MapInfo* map, bool selected, velmora::ToggleGroup* group);
  void UpdateState(bool selected);
  void Unlock();

  MapInfo* MapData() const { return _mapInfo; }
  int Id() const;
  std::string MapIcon() const;
  velmora::Toggle* GetToggle() const { return _tg; }
  bool LockShown() const;

 private:
  void OnToggle(bool on);

  velmora::Text* _txtMapName = nullptr;
  velmora::Text* _txtMaxDistance = nullptr;
  velmora::Text* _txtLevelDistance = nullptr;
  velmora::Image* _imgIcon = nullptr;
  velmora::SceneObject* _lockState = nullptr;
  velmora::SceneObject* _unLockState = nullptr;
  velmora::Text* _txtUnlockGold = nullptr;
  velmora::Toggle* _tg = nullptr;
  velmora::RectTransform* _rtfMapName = nullptr;
  MapInfo* _mapInfo = nullptr;
};

}  // namespace Velmora
