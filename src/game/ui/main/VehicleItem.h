#pragma once
// One panel of the garage carousel: the vehicle's picture (greyed while locked), its name that
// rises when the panel is centred, and the lock overlay with the unlock price and a gold or
// video badge.

#include <string>

#include "engine/core/Component.h"
#include "engine/framework/EventBus.h"

namespace vengine {
class Animator;
class Button;
class Image;
class RectTransform;
class SceneObject;
class Text;
class Transform;
}  // namespace vengine

namespace Velmora {

struct VehicleInfo;

class VehicleItem : public vengine::Component {
 public:
  static constexpr const char* Upgrade = "Upgrade";

  /// Builds a panel under `parent` (the carousel content).
  static VehicleItem* Create(vengine::SceneObject* parent);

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
  vengine::Button* UnlockButton() const { return _btnUnlock; }
  vengine::SceneObject* LockState() const { return _lockState; }
  vengine::RectTransform* NameRect() const { return _rtfName; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RefreshLock();

  vengine::Text* _txtName = nullptr;
  vengine::SceneObject* _lockState = nullptr;
  vengine::Text* _txtUnlockGold = nullptr;
  vengine::Image* _vehicleIcon = nullptr;
  vengine::SceneObject* _goldUnlock = nullptr;
  vengine::SceneObject* _adUnlock = nullptr;
  vengine::Animator* _animator = nullptr;
  vengine::Button* _btnUnlock = nullptr;
  VehicleInfo* _vehicleInfo = nullptr;
  vengine::RectTransform* _rtfName = nullptr;
  vengine::Subscription _unlocked;
};

}  // namespace Velmora
