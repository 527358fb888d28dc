#pragma once
// One panel of the garage carousel: the vehicle's picture (greyed while locked), its name that
// rises when the panel is centred, and the lock overlay with the unlock price and a gold or
// video badge.

#include <string>

#include "engine/core/Component.h"
#include "engine/framework/EventBus.h"

namespace velmora {
class Animator;
class Button;
class Image;
class RectTransform;
class SceneObject;
class Text;
class Transform;
}  // namespace velmora

namespace Velmora {

struct VehicleInfo;

class VehicleItem : public velmora::Component {
 public:
  static constexpr const char* Upgrade = "Upgrade";

  /// Builds a panel under `parent` (the carousel content).
  static VehicleItem* Create(velmora::SceneObject* parent);

  void Init(VehicleInfo* vehicle, bool selected);
  void OnCentered();
  void DisOnCentered();
  /// The lock overlay's button: opens the unlock popup for a locked vehicle.
  void Unlock();
  void ShowUnlock();
  void OnUpgrade();

  VehicleInfo* GetVehicleInfo() const { return _vehicleInfo; }
  std::string VehicleIcon() const;
  bool IsUnlock() const;
  velmora::Button* UnlockButton() const { return _btnUnlock; }
  velmora::SceneObject* LockState() const { return _lockState; }
  velmora::RectTransform* NameRect() const { return _rtfName; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RefreshLock();

  velmora::Text* _txtName = nullptr;
  velmora::SceneObject* _lockState = nullptr;
  velmora::Text* _txtUnlockGold = nullptr;
  velmora::Image* _vehicleIcon = nullptr;
  velmora::SceneObject* _goldUnlock = nullptr;
  velmora::SceneObject* _adUnlock = nullptr;
  velmora::Animator* _animator = nullptr;
  velmora::Button* _btnUnlock = nullptr;
  VehicleInfo* _vehicleInfo = nullptr;
  velmora::RectTransform* _rtfName = nullptr;
  velmora::Subscription _unlocked;
};

}  // namespace Velmora
