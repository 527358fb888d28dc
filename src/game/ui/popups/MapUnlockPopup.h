#pragma once
// Buys a map with gold; the button is greyed and ignored without enough gold. After buying, the
// map list shows the map owned and its confirm selects it.

#include <memory>

#include "game/ui/framework/BasePopup.h"

namespace velmora {
class Button;
class Image;
class Text;
class Transform;
class World;
}  // namespace velmora

namespace Velmora {

class MapUnlockPopup : public BasePopup {
 public:
  static constexpr const char* FormName = "Map/MapUnlockPopup";
  static velmora::UIFormLogic* Build(velmora::World& world, velmora::Transform& parent, std::string& error);

  void Unlock();
  velmora::Button* UnlockButton() const { return _btnUnlock; }
  void OnOpen(const std::any& userData) override;

 private:
  velmora::Text* _txtMapName = nullptr;
  velmora::Text* _txtMapDesc = nullptr;
  velmora::Text* _txtUnlockGold = nullptr;
  velmora::Image* _imgMap = nullptr;
  velmora::Button* _btnUnlock = nullptr;
  std::shared_ptr<MapUnlockPopupVo> _vo;
};

}  // namespace Velmora
