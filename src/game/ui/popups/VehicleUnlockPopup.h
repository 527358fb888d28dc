#pragma once
// Buys a vehicle: with gold (unlock type 1; the button is greyed and ignored without enough
// gold) or by watching a rewarded video (type 2). Buying also selects the vehicle.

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

class VehicleUnlockPopup : public BasePopup {
 public:
  static constexpr const char* FormName = "VehicleUnlockPopup";
  static vengine::UIFormLogic* Build(vengine::World& world, vengine::Transform& parent, std::string& error);

  void Unlock();
  void UnlockByAd();
  vengine::Button* GoldButton() const { return _btnGoldUnlock; }
  vengine::Button* AdButton() const { return _btnAdUnlock; }

  void OnOpen(const std::any& userData) override;

 private:
  vengine::Text* _txtVehicleName = nullptr;
  vengine::Text* _txtVehicleDesc = nullptr;
  vengine::Text* _txtUnlockGold = nullptr;
  vengine::Image* _imgVehicle = nullptr;
  vengine::Button* _btnGoldUnlock = nullptr;
  vengine::Button* _btnAdUnlock = nullptr;
  std::shared_ptr<VehicleUnlockPopupVo> _vo;
};

}  // namespace Velmora
