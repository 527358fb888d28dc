#pragma once
// Developer mode: whether this build or this device may open the developer overlay, the
// overlay's open state and the cheat switches gameplay reads.

#include "engine/framework/EventBus.h"
#include "engine/framework/FrameworkComponent.h"

namespace Velmora {

class GMComponent : public velmora::FrameworkComponent {
 public:
  static constexpr const char* GMUserKey = "GMUser";

  /// Developer mode built in (the scene setting), or turned on for one launch by --gm.
  bool Enable() const { return _enable; }
  void SetEnable(bool enable) { _enable = enable; }
  bool IsOpenGM() const;

  /// Asks the developer endpoint whether this device is a developer's ("/version").
  void Init();
  void OpenGM(bool isAuto);
  void CloseGM();
  bool IsShowView() const { return _isShowView; }

  bool IsInfiniteFuel = false;
  bool IsInvincible = false;
  bool UsedCustomVehicleData = false;

 protected:
  void Start() override;

 private:
  bool _enable = false;
  bool _isShowView = false;
  velmora::Subscription _success;
};

}  // namespace Velmora
