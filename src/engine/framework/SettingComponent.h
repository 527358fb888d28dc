#pragma once
// The settings service on the root object. What it stores through is the helper the game
// installs; it saves once more when the framework shuts down.

#include <memory>

#include "engine/framework/FrameworkComponent.h"
#include "engine/framework/settings/DevicePreferences.h"
#include "engine/framework/settings/SettingManager.h"

namespace vengine {

class SettingComponent : public FrameworkComponent, public SettingManager {
 public:
  /// The platform's plain key-value preferences (no tamper protection), or null before the
  /// store is opened.
  DevicePreferences* devicePreferences() const { return _devicePreferences.get(); }
  void SetDevicePreferences(std::shared_ptr<DevicePreferences> prefs) { _devicePreferences = std::move(prefs); }

 protected:
  void OnDestroy() override {
    if (GetSettingHelper()) Save();
    FrameworkComponent::OnDestroy();
  }

 private:
  std::shared_ptr<DevicePreferences> _devicePreferences;
};

}  // namespace vengine
