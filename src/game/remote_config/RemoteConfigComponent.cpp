/*
 * Stands between game code and a replaceable backend: Init turns the registered items into typed
 * defaults, hands them to the backend and wires its events, and reads and fetches are then
 * forwarded. Before Init, or when the factory returned nothing, reads give the caller's default,
 * readiness is false and a fetch does nothing. Reads share one guard that turns a backend's
 * exception into a log entry and the caller's default.
 */
#include "game/remote_config/RemoteConfigComponent.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/framework/ConfigComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/VelmoraLogger.h"
#include "game/remote_config/FirebaseRemoteConfigManager.h"

namespace Velmora {

RemoteConfigComponent::RemoteConfigComponent()
    : _defaultConfigItemList{{"InterstitialAdCd", ConfigValueDataType::Int, "60"},
                             {"InterstitialAdUnlockPlayCount", ConfigValueDataType::Int, "2"}} {}

BaseRemoteConfigManager::Defaults RemoteConfigComponent::GetDefaultValues(const std::vector<RemoteConfigItem>& items,
                                                                          std::vector<std::string>* errors) {
  BaseRemoteConfigManager::Defaults defaults;
  for (const auto& item : items) {
    RemoteConfigValue value;
    const std::string& t = item.Value;
    switch (item.DataType) {
      case ConfigValueDataType::Int: {
        int v = 0;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        // The end of the text is checked as well as the error code, so "60" gives 60 while "60s"
        // gives 0.
        value = (ec == std::errc() && p == t.data() + t.size()) ? v : 0;
        break;
      }
      case ConfigValueDataType::Double: {
        double v = 0;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        value = (ec == std::errc() && p == t.data() + t.size()) ? v : 0.0;
        break;
      }
      case ConfigValueDataType::Boolean: {
        std::string lower;
        for (char c : t) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Only the word counts here: a default written as "1" becomes false, although the
        // server-backed manager reads a fetched "1" as true.
        value = lower == "true";
        break;
      }
      default: value = t; break;
    }
    // emplace refuses a key already present, which is what keeps the first value; with a null
    // `errors` the repeat is dropped silently.
    if (!defaults.emplace(item.Key, std::move(value)).second && errors) {
      errors->push_back(fmt::format("remote config default '{}' is listed more than once; the first value is kept", item.Key));
    }
  }
  return defaults;
}

void RemoteConfigComponent::Init(Handler onInitialized) {
  std::vector<std::string> errors;
  auto defaults = GetDefaultValues(_defaultConfigItemList, &errors);
  for (const auto& e : errors) VelmoraLogger::LogError(TAG, e);
  if (_backendFactory) {
    _remoteConfigManager = _backendFactory(std::move(defaults));
  } else {
    const std::string url = GameEntry::Config ? GameEntry::Config->GetString(UrlSetting, "") : std::string();
    _remoteConfigManager = std::make_unique<FirebaseRemoteConfigManager>(std::move(defaults), url);
  }
  if (!_remoteConfigManager) return;
  // Both subscriptions must precede InitConfig, since a backend may raise OnConfigInitialized
  // inside that call and a later handler would miss it.
  if (onInitialized) _remoteConfigManager->OnConfigInitialized.push_back(std::move(onInitialized));
  _remoteConfigManager->OnConfigChanged.push_back([this] {
    // A handler may subscribe another one, which could reallocate the vector under the loop. One
    // added that way is first called at the next change.
    const std::vector<Handler> copy = _onConfigChanged;
    for (const auto& h : copy) {
      if (h) h();
    }
  });
  _remoteConfigManager->InitConfig();
}

void RemoteConfigComponent::FetchConfig() {
  if (_remoteConfigManager) _remoteConfigManager->FetchConfig();
}

bool RemoteConfigComponent::IsRemoteConfigsReady() const {
  return _remoteConfigManager && _remoteConfigManager->IsRemoteConfigsReady();
}

// Catches std::exception and what derives from it, such as the std::invalid_argument for
// unreadable text; anything else reaches the caller.
template <typename T, typename F>
T RemoteConfigComponent::Guarded(const std::string& key, T defaultValue, F read) {
  if (!_remoteConfigManager) return defaultValue;
  try {
    return read(*_remoteConfigManager);
  } catch (const std::exception& e) {
    VelmoraLogger::LogError(TAG, fmt::format("reading remote config '{}' failed: {}", key, e.what()));
    return defaultValue;
  }
}

std::string RemoteConfigComponent::GetStringValue(const std::string& key, const std::string& defaultValue) {
  return Guarded(key, defaultValue, [&](BaseRemoteConfigManager& m) { return m.GetStringValue(key, defaultValue); });
}

int RemoteConfigComponent::GetIntValue(const std::string& key, int defaultValue) {
  return Guarded(key, defaultValue, [&](BaseRemoteConfigManager& m) { return m.GetIntValue(key, defaultValue); });
}

double RemoteConfigComponent::GetDoubleValue(const std::string& key, double defaultValue) {
  return Guarded(key, defaultValue, [&](BaseRemoteConfigManager& m) { return m.GetDoubleValue(key, defaultValue); });
}

bool RemoteConfigComponent::GetBooleanValue(const std::string& key, bool defaultValue) {
  return Guarded(key, defaultValue, [&](BaseRemoteConfigManager& m) { return m.GetBooleanValue(key, defaultValue); });
}

}  // namespace Velmora
