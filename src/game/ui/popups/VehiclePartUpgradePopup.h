#pragma once
// Confirms a part upgrade while a free (video) upgrade is on offer: buy with gold, or watch a
// rewarded video. Either runs the record's OnAccepted (the slot's purchase) and closes.

#include <memory>

#include "game/ui/framework/BasePopup.h"

namespace velmora {
class Button;
class RectTransform;
class Text;
class Transform;
class World;
}  // namespace velmora

namespace Velmora {

class GuideCircleAnimation;

class VehiclePartUpgradePopup : public BasePopup {
 public:
  static constexpr const char* FormName = "VehiclePartUpgradePopup";
  static velmora::UIFormLogic* Build(velmora::World& world, velmora::Transform& parent, std::string& error);

  void Upgrade();
  void FreeUpgrade();
  velmora::Button* UpgradeButton() const { return _btnUpgrade; }
  velmora::Button* FreeUpgradeButton() const { return _btnFreeUpgrade; }

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;

 private:
  velmora::Text* _txtPartName = nullptr;
  velmora::Text* _txtPartDesc = nullptr;
  velmora::Text* _txtUpgradeGold = nullptr;
  velmora::Button* _btnUpgrade = nullptr;
  velmora::Button* _btnFreeUpgrade = nullptr;
  GuideCircleAnimation* _guideCircleAnimation = nullptr;
  std::shared_ptr<VehiclePartUpgradePopupVo> _vo;
  velmora::RectTransform* _rtfUpgrade = nullptr;
};

}  // namespace Velmora
