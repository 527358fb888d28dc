#pragma once
// The part of the settings store the sound operations use: group mute flags and volumes
// under "Setting.{0}Muted" / "Setting.{0}Volume", flushed after every change.

#include <string>

namespace Velmora {

class ISoundSettings {
 public:
  virtual ~ISoundSettings() = default;
  virtual bool GetBool(const std::string& settingName, bool defaultValue) = 0;
  virtual void SetBool(const std::string& settingName, bool value) = 0;
  virtual float GetFloat(const std::string& settingName, float defaultValue) = 0;
  virtual void SetFloat(const std::string& settingName, float value) = 0;
  /// Flushes the store to durable storage.
  virtual bool Save() = 0;
};

}  // namespace Velmora
