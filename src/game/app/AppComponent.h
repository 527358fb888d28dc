#pragma once
// Checks, before the SDK procedure starts, that the remote-services SDK can run. The check runs
// on a worker thread and only sets two flags that ProcedureLaunch polls. Our stand-in for the
// SDK's dependency check reports the status configured under "RemoteServices.DependencyStatus"
// ("Available" unless a build or test says otherwise) after "RemoteServices.CheckSeconds".

#include <atomic>
#include <string>
#include <thread>

#include "engine/framework/FrameworkComponent.h"

namespace Velmora {

class AppComponent : public vengine::FrameworkComponent {
 public:
  ~AppComponent() override;

  void Init();
  /// In deterministic runs (headless, tests) the first poll waits for the worker, so the
  /// launch takes the same number of frames every time.
  bool IsInitialized();
  static void SetDeterministic(bool deterministic) { s_deterministic = deterministic; }
  bool IsAvailable() const { return _available.load(); }
  bool NetworkReachable() const;
  void CheckNetwork() {}
  void Reconnect() {}

  /// Overrides the configured status for the next Init (tests).
  void SetDependencyStatusForTests(std::string status, float seconds) {
    _statusOverride = std::move(status);
    _secondsOverride = seconds;
  }

 protected:
  void OnDestroy() override;

 private:
  std::atomic<bool> _initialized{false};
  std::atomic<bool> _available{false};
  std::thread _check;
  std::string _statusOverride;
  float _secondsOverride = -1.0f;
  static inline bool s_deterministic = false;
};

}  // namespace Velmora
