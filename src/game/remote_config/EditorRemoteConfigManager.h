#pragma once
// Answers from the registered defaults alone: for running without the remote service.

#include "game/remote_config/BaseRemoteConfigManager.h"

namespace Velmora {

class EditorRemoteConfigManager : public BaseRemoteConfigManager {
 public:
  using BaseRemoteConfigManager::BaseRemoteConfigManager;

  bool IsRemoteConfigsReady() const override { return true; }
  void InitConfig() override { Raise(OnConfigInitialized); }
  std::string GetStringValue(const std::string& key, const std::string& defaultValue) override;
  int GetIntValue(const std::string& key, int defaultValue) override;
  double GetDoubleValue(const std::string& key, double defaultValue) override;
  bool GetBooleanValue(const std::string& key, bool defaultValue) override;
};

}  // namespace Velmora
