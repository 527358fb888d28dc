#pragma once
// Base of the remote-configuration backends. Main thread only.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/remote_config/RemoteConfigItem.h"

namespace Velmora {

class BaseRemoteConfigManager {
 public:
  using Handler = std::function<void()>;
  using Defaults = std::map<std::string, RemoteConfigValue>;
  static constexpr const char* TAG = "Config";

  explicit BaseRemoteConfigManager(Defaults defaults) : DefaultConfig(std::move(defaults)) {}
  virtual ~BaseRemoteConfigManager() = default;
  BaseRemoteConfigManager(const BaseRemoteConfigManager&) = delete;
  BaseRemoteConfigManager& operator=(const BaseRemoteConfigManager&) = delete;

  virtual bool IsRemoteConfigsReady() const = 0;
  virtual void InitConfig() = 0;
  /// The value of `key`. A value that cannot be read as the asked kind throws
  /// std::invalid_argument naming the key (the component turns that into the caller's default).
  virtual std::string GetStringValue(const std::string& key, const std::string& defaultValue) = 0;
  virtual int GetIntValue(const std::string& key, int defaultValue) = 0;
  virtual double GetDoubleValue(const std::string& key, double defaultValue) = 0;
  virtual bool GetBooleanValue(const std::string& key, bool defaultValue) = 0;
  virtual void FetchConfig() {}

  /// Raises OnConfigChanged.
  void AfterConfigChanged();

  std::vector<Handler> OnConfigInitialized;
  std::vector<Handler> OnConfigChanged;
  Defaults DefaultConfig;

 protected:
  static void Raise(const std::vector<Handler>& handlers);
};

}  // namespace Velmora
