#include "game/remote_config/BaseRemoteConfigManager.h"

namespace Velmora {

void BaseRemoteConfigManager::Raise(const std::vector<Handler>& handlers) {
  const std::vector<Handler> copy = handlers;  // a handler may subscribe another
  for (const auto& h : copy) {
    if (h) h();
  }
}

void BaseRemoteConfigManager::AfterConfigChanged() { Raise(OnConfigChanged); }

}  // namespace Velmora
