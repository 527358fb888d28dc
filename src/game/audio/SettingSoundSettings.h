/*
 * Adapts the engine's setting manager to the interface the sound code expects.
 */
#pragma once
// The sound operations' view of the game's settings store.

#include "game/audio/ISoundSettings.h"

namespace vengine {
class SettingManager;
}

namespace Velmora {

class SettingSoundSettings : public ISoundSettings {
 public:
  explicit SettingSoundSettings(vengine::SettingManager& settings) : _settings(settings) {}
  bool GetBool(const std::string& settingName, bool defaultValue) override;
  void SetBool(const std::string& settingName, bool value) override;
  float GetFloat(const std::string& settingName, float defaultValue) override;
  void SetFloat(const std::string& settingName, float value) override;
  bool Save() override;

 private:
  // Held by reference and not owned: the manager must outlive this object, and any pointer to it
  // given to SoundExtension.
  vengine::SettingManager& _settings;
};

}  // namespace Velmora
