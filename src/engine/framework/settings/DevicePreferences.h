#pragma once
// The platform's plain key-value preferences: the `device_prefs` table of the settings database,
// without tamper protection. Ad pacing keeps its own flags here, outside the settings store.
// Every set is one committed statement; main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/framework/settings/StoredValue.h"

namespace vengine {

class SettingsDatabase;

class DevicePreferences {
 public:
  explicit DevicePreferences(std::shared_ptr<SettingsDatabase> database);
  DevicePreferences(const DevicePreferences&) = delete;
  DevicePreferences& operator=(const DevicePreferences&) = delete;

  bool HasKey(std::string_view key);
  /// False when the key did not exist (or the delete failed, which is logged).
  bool DeleteKey(std::string_view key);

  bool SetInt(std::string_view key, std::int32_t value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  /// Absent keys give nothing; values convert between kinds like the settings store's.
  std::optional<std::int32_t> GetInt(std::string_view key);
  std::optional<float> GetFloat(std::string_view key);
  std::optional<std::string> GetString(std::string_view key);

  /// Flushes the shared database to durable storage (the settings store's Save does the same).
  bool Save();

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) { return GetInt(key).value_or(defaultValue); }
  float GetFloat(std::string_view key, float defaultValue) { return GetFloat(key).value_or(defaultValue); }
  std::string GetString(std::string_view key, std::string_view defaultValue) {
    auto value = GetString(key);
    return value ? std::move(*value) : std::string(defaultValue);
  }

 private:
  std::optional<StoredValue> Read(std::string_view key, std::string_view operation);
  bool Write(std::string_view key, const StoredValue& value, std::string_view operation);

  std::shared_ptr<SettingsDatabase> _database;
};

}  // namespace vengine
