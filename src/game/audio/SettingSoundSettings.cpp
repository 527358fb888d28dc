/*
 * Forwards the sound settings calls unchanged to the engine's setting manager, so sound code
 * depends on the ISoundSettings interface alone.
 */
#include "game/audio/SettingSoundSettings.h"

#include "engine/framework/settings/SettingManager.h"

namespace Velmora {

bool SettingSoundSettings::GetBool(const std::string& settingName, bool defaultValue) {
  return _settings.GetBool(settingName, defaultValue);
}
void SettingSoundSettings::SetBool(const std::string& settingName, bool value) { _settings.SetBool(settingName, value); }
float SettingSoundSettings::GetFloat(const std::string& settingName, float defaultValue) {
  return _settings.GetFloat(settingName, defaultValue);
}
void SettingSoundSettings::SetFloat(const std::string& settingName, float value) {
  _settings.SetFloat(settingName, value);
}
// The result must be passed on, because the sound operations log a warning when it is false.
bool SettingSoundSettings::Save() { return _settings.Save(); }

}  // namespace Velmora
