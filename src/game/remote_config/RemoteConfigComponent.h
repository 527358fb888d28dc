#pragma once
// Named values that a server can change without a new build, with local defaults. The component
// registers its defaults with the backend, asks it to fetch and activate the server values, and
// raises OnConfigChanged when new values are active. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/FrameworkComponent.h"
#include "game/remote_config/BaseRemoteConfigManager.h"
#include "game/remote_config/RemoteConfigItem.h"

namespace Velmora {

class RemoteConfigComponent : public vengine::FrameworkComponent {
 public:
  using Handler = std::function<void()>;
  using BackendFactory = std::function<std::unique_ptr<BaseRemoteConfigManager>(BaseRemoteConfigManager::Defaults)>;
  static constexpr const char* TAG = "Config";
  /// The configuration setting holding the address the values are fetched from.
  static constexpr const char* UrlSetting = "RemoteConfig.Url";

  /// Registers "InterstitialAdCd" = 60 and "InterstitialAdUnlockPlayCount" = 2 (both Int).
  RemoteConfigComponent();

  /// Builds the defaults, creates the backend (the server-backed one unless a factory was set),
  /// subscribes `onInitialized` and the change handler, then initialises the backend.
  void Init(Handler onInitialized);
  void FetchConfig();
  bool IsRemoteConfigsReady() const;

  /// A reading failure is logged under "Config" and the caller's default returned.
  std::string GetStringValue(const std::string& key, const std::string& defaultValue);
  int GetIntValue(const std::string& key, int defaultValue);
  double GetDoubleValue(const std::string& key, double defaultValue);
  bool GetBooleanValue(const std::string& key, bool defaultValue);

  /// Subscribes to the change event (raised after newly fetched values became active).
  void OnConfigChanged(Handler handler) { _onConfigChanged.push_back(std::move(handler)); }

  void SetDefaultConfigItems(std::vector<RemoteConfigItem> items) { _defaultConfigItemList = std::move(items); }
  const std::vector<RemoteConfigItem>& DefaultConfigItems() const { return _defaultConfigItemList; }
  void SetBackendFactory(BackendFactory factory) { _backendFactory = std::move(factory); }
  BaseRemoteConfigManager* Manager() const { return _remoteConfigManager.get(); }

  /// The defaults dictionary of `items`: Int and Double texts that do not parse give 0, Boolean
  /// texts other than true/false (any case) give false. A repeated key is an error naming it;
  /// the first value is kept.
  static BaseRemoteConfigManager::Defaults GetDefaultValues(const std::vector<RemoteConfigItem>& items,
                                                            std::vector<std::string>* errors = nullptr);

 private:
  template <typename T, typename F>
  T Guarded(const std::string& key, T defaultValue, F read);

  std::vector<Handler> _onConfigChanged;
  std::unique_ptr<BaseRemoteConfigManager> _remoteConfigManager;
  std::vector<RemoteConfigItem> _defaultConfigItemList;
  BackendFactory _backendFactory;
};

}  // namespace Velmora
