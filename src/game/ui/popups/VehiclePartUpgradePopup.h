#pragma once
// Confirms a part upgrade while a free (video) upgrade is on offer: buy with gold, or watch a
// rewarded video. Either runs the record's OnAccepted (the slot's purchase) and closes.

#include <memory>

#include "game/ui/framework/BasePopup.h"

namespace vengine {
class Button;
class RectTransform;
class Text;
class Transform;
class World;
}  // namespace vengine

namespace Velmora {

class GuideCircleAnimation;

class VehiclePartUpgradePopup : public BasePopup {
 public:
  static constexpr const char* FormName = "VehiclePartUpgradePopup";
  static vengine::UIFormLogic* Build(vengine::World& world, vengine::Transform& parent, std::string& error);

  void Upgrade();
  void FreeUpgrade();
  vengine::Button* UpgradeButton() const { return _btnUpgrade; }
  vengine::Button* FreeUpgradeButton() const { return _btnFreeUpgrade; }

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;

 private:
  vengine::Text* _txtPartName = nullptr;
  vengine::Text* _txtPartDesc = nullptr;
  vengine::Text* _txtUpgradeGold = nullptr;
  vengine::Button* _btnUpgrade = nullptr;
  vengine::Button* _btnFreeUpgrade = nullptr;
  GuideCircleAnimation* _guideCircleAnimation = nullptr;
  std::shared_ptr<VehiclePartUpgradePopupVo> _vo;
  vengine::RectTransform* _rtfUpgrade = nullptr;
};

}  // namespace Velmora
