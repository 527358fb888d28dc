#pragma once
// Remote values with local defaults ("InterstitialAdCd" 60, "InterstitialAdUnlockPlayCount" 2).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/framework/FrameworkComponent.h"

namespace Velmora {

class RemoteConfigComponent : public velmora::FrameworkComponent {
 public:
  using ChangedHandler = std::function<void()>;

  RemoteConfigComponent();
  void Init(std::function<void()> onInitialized);
  /// Fetches the remote values once; on success the changed handlers run.
  void FetchConfig();
  void OnConfigChanged(ChangedHandler handler) { _changed.push_back(std::move(handler)); }
  int GetInt(const std::string& key, int defaultValue) const;
  void SetValueForTests(const std::string& key, const std::string& value);

 private:
  std::map<std::string, std::string> _values;
  std::vector<ChangedHandler> _changed;
  bool _initialized = false;
};

}  // namespace Velmora
