/*
 * Answers each read from the registered defaults through one shared lookup, so a value is found
 * only under the kind it was registered as.
 */
#include "game/remote_config/EditorRemoteConfigManager.h"

namespace Velmora {
namespace {

template <typename T>
T Registered(const BaseRemoteConfigManager::Defaults& defaults, const std::string& key, T fallback) {
  auto it = defaults.find(key);
  if (it == defaults.end()) return fallback;
  // The variant must hold exactly the asked type: an int default of 60 read as a double gives the
  // caller's fallback, not 60.0.
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return fallback;
}

}  // namespace

std::string EditorRemoteConfigManager::GetStringValue(const std::string& key, const std::string& defaultValue) {
  return Registered(DefaultConfig, key, defaultValue);
}
int EditorRemoteConfigManager::GetIntValue(const std::string& key, int defaultValue) {
  return Registered(DefaultConfig, key, defaultValue);
}
double EditorRemoteConfigManager::GetDoubleValue(const std::string& key, double defaultValue) {
  return Registered(DefaultConfig, key, defaultValue);
}
bool EditorRemoteConfigManager::GetBooleanValue(const std::string& key, bool defaultValue) {
  return Registered(DefaultConfig, key, defaultValue);
}

}  // namespace Velmora
