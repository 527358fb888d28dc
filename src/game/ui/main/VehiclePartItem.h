#pragma once
// One part-upgrade slot of the garage: the part's picture, name, level and the price of its next
// upgrade, with badges for the price, a free (video) upgrade and the maximum level. Pressing the
// slot first brings the level in use back up to the bought level, then buys the next level (or
// offers the free upgrade); greyed slots still try, and the purchase refuses without gold.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/framework/EventBus.h"
#include "game/data/VehiclePartInfo.h"

namespace vengine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace vengine

namespace Velmora {

class GuideCircleAnimation;
class VehicleItem;

class VehiclePartItem : public vengine::Component {
 public:
  /// Text colour of a greyed price.
  static constexpr vengine::Color gray{0.7294118f, 0.7294118f, 0.7294118f, 1.0f};

  static VehiclePartItem* Create(vengine::SceneObject* parent, int index, vengine::Vector2 position);

  void Init(VehicleItem* vehicleItem, const VehiclePartInfo& part);
  void UpdateState();
  void UpdateUpgradeState();
  void UpdateUpgradeButtonState();
  void UpdateLevelState();

  /// The slot button.
  void Upgrade();
  /// Buys the next level; a standing free offer pays it unless `payWithGold`.
  void LevelUpgrade(bool payWithGold = false);
  void LevelUp();
  void LevelDown();
  void AdVideoLevelUpgrade();

  const VehiclePartInfo& PartInfo() const { return _partInfo; }
  VehicleItem* GetVehicleItem() const { return _vehicleItem; }
  vengine::Button* SlotButton() const { return _btnItem; }
  vengine::Button* LevelDownButton() const { return _btnLevelDown; }
  vengine::Button* LevelUpButton() const { return _btnLevelUp; }
  /// The badge that tells a level above the one in use is owned (shown only then).
  vengine::SceneObject* OwnedBadge() const { return _goOwned; }
  /// Which background shows: 0 normal, 1 greyed, 2 free upgrade.
  int BackgroundIndex() const { return _bgIndex; }
  vengine::Color PriceColor() const;
  const std::string& PriceText() const;
  const std::string& LevelText() const;
  bool PriceBadgeShown() const;
  bool FreeBadgeShown() const;
  bool MaxBadgeShown() const;
  bool GuideCircleShown() const;
  bool IsUpgrading() const { return isUpgrading; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool VehicleUnlocked() const;
  void SetBackground(int index);
  /// Re-reads the part's numbers from the catalogue.
  void Reload();

  vengine::Image* _imgPart = nullptr;
  vengine::Text* _txtGold = nullptr;
  vengine::SceneObject* _goGold = nullptr;
  vengine::SceneObject* _txtMax = nullptr;
  vengine::Text* _txtLevel = nullptr;
  vengine::Text* _txtName = nullptr;
  vengine::Button* _btnItem = nullptr;
  vengine::Button* _btnLevelDown = nullptr;
  vengine::Button* _btnLevelUp = nullptr;
  vengine::SceneObject* _goOwned = nullptr;
  vengine::Text* _txtOwned = nullptr;
  vengine::Image* _imgBg = nullptr;
  vengine::SceneObject* _freeState = nullptr;
  vengine::SceneObject* _defaultState = nullptr;
  vengine::SceneObject* _lockState = nullptr;
  GuideCircleAnimation* _guideCircleAnimation = nullptr;
  std::array<std::string, 3> _bgSprite{};
  VehicleItem* _vehicleItem = nullptr;
  VehiclePartInfo _partInfo;
  bool _hasPart = false;
  int _bgIndex = 0;
  bool isUpgrading = false;
  vengine::Subscription _currency;
  vengine::Subscription _unlocked;
  vengine::Subscription _stateUpdated;
};

}  // namespace Velmora
