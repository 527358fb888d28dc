#pragma once
// Buys a vehicle: with gold (unlock type 1; the button is greyed and ignored without enough
// gold) or by watching a rewarded video (type 2). Buying also selects the vehicle.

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

class VehicleUnlockPopup : public BasePopup {
 public:
  static constexpr const char* FormName = "VehicleUnlockPopup";
  static velmora::UIFormLogic* Build(velmora::World& world, velmora::Transform& parent, std::string& error);

  void Unlock();
  void UnlockByAd();
  velmora::Button* GoldButton() const { return _btnGoldUnlock; }
  velmora::Button* AdButton() const { return _btnAdUnlock; }

  void OnOpen(const std::any& userData) override;

 private:
  velmora::Text* _txtVehicleName = nullptr;
  velmora::Text* _txtVehicleDesc = nullptr;
  velmora::Text* _txtUnlockGold = nullptr;
  velmora::Image* _imgVehicle = nullptr;
  velmora::Button* _btnGoldUnlock = nullptr;
  velmora::Button* _btnAdUnlock = nullptr;
  std::shared_ptr<VehicleUnlockPopupVo> _vo;
};

}  // namespace Velmora
