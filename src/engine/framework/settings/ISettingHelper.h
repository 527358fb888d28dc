#pragma once
// What the settings service needs from the store underneath it. Objects are not part of it: the
// service turns them into JSON text and stores them as strings.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vengine {

class ISettingHelper {
 public:
  virtual ~ISettingHelper() = default;

  /// Number of stored settings, or -1 when the store cannot tell.
  virtual int Count() const = 0;
  /// Brings the stored settings into use; true on success.
  virtual bool Load() = 0;
  /// Flushes everything written to durable storage; true on success.
  virtual bool Save() = 0;

  /// The names of all settings, or nothing when the store cannot list them.
  virtual std::optional<std::vector<std::string>> GetAllSettingNames() const = 0;
  /// Fills `results` with the names of all settings it can list.
  /// @warning Throws std::invalid_argument when `results` is null.
  virtual void GetAllSettingNames(std::vector<std::string>* results) const = 0;

  virtual bool HasSetting(std::string_view name) const = 0;
  /// False when the setting did not exist.
  virtual bool RemoveSetting(std::string_view name) = 0;
  virtual bool RemoveAllSettings() = 0;

  virtual bool GetBool(std::string_view name, bool defaultValue) const = 0;
  virtual bool SetBool(std::string_view name, bool value) = 0;
  virtual std::int32_t GetInt(std::string_view name, std::int32_t defaultValue) const = 0;
  virtual bool SetInt(std::string_view name, std::int32_t value) = 0;
  virtual float GetFloat(std::string_view name, float defaultValue) const = 0;
  virtual bool SetFloat(std::string_view name, float value) = 0;
  /// Nothing when the setting is absent.
  virtual std::optional<std::string> GetString(std::string_view name) const = 0;
  virtual bool SetString(std::string_view name, std::string_view value) = 0;

  /// Runs `writes` (calls of this helper) so that everything they store lands together or not at
  /// all: nothing is kept when `writes` returns false, a write fails or the commit does.
  virtual bool WriteTogether(const std::function<bool()>& writes) = 0;
};

}  // namespace vengine
