#pragma once
// Buys a map with gold; the button is greyed and ignored without enough gold. After buying, the
// map list shows the map owned and its confirm selects it.

#include <memory>

#include "game/ui/framework/BasePopup.h"

namespace vengine {
class Button;
class Image;
class Text;
class Transform;
class World;
}  // namespace vengine

namespace Velmora {

class MapUnlockPopup : public BasePopup {
 public:
  static constexpr const char* FormName = "Map/MapUnlockPopup";
  static vengine::UIFormLogic* Build(vengine::World& world, vengine::Transform& parent, std::string& error);

  void Unlock();
  vengine::Button* UnlockButton() const { return _btnUnlock; }
  void OnOpen(const std::any& userData) override;

 private:
  vengine::Text* _txtMapName = nullptr;
  vengine::Text* _txtMapDesc = nullptr;
  vengine::Text* _txtUnlockGold = nullptr;
  vengine::Image* _imgMap = nullptr;
  vengine::Button* _btnUnlock = nullptr;
  std::shared_ptr<MapUnlockPopupVo> _vo;
};

}  // namespace Velmora
