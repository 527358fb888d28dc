#include "game/remote_config/RemoteConfigComponent.h"

#include <charconv>

namespace Velmora {

RemoteConfigComponent::RemoteConfigComponent() {
  _values["InterstitialAdCd"] = "60";
  _values["InterstitialAdUnlockPlayCount"] = "2";
}

void RemoteConfigComponent::Init(std::function<void()> onInitialized) {
  _initialized = true;
  if (onInitialized) onInitialized();
}

void RemoteConfigComponent::FetchConfig() {
  // No remote source is configured in this build: the defaults stay and nothing changes.
}

int RemoteConfigComponent::GetInt(const std::string& key, int defaultValue) const {
  auto it = _values.find(key);
  if (it == _values.end()) return defaultValue;
  int v = 0;
  auto [p, ec] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
  return ec == std::errc() && p == it->second.data() + it->second.size() ? v : defaultValue;
}

void RemoteConfigComponent::SetValueForTests(const std::string& key, const std::string& value) {
  _values[key] = value;
  for (auto& h : _changed) h();
}

}  // namespace Velmora
