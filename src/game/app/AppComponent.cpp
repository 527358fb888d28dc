/*
 * Runs the dependency check on a worker thread and publishes its outcome through two atomic flags.
 * Init settles the status and delay and starts the worker; callers then poll IsInitialized and,
 * once it is true, ask IsAvailable.
 */
#include "game/app/AppComponent.h"

#include <chrono>

#include "engine/framework/ConfigComponent.h"
#include "game/app/GameEntry.h"
#include <fmt/format.h>

#include "game/app/VelmoraLogger.h"

namespace Velmora {

AppComponent::~AppComponent() {
  // Destroying a joinable std::thread ends the program, and the worker still uses this object's
  // flags.
  if (_check.joinable()) _check.join();
}

void AppComponent::Init() {
  if (_check.joinable()) return;  // one check per launch
  std::string status = "Available";
  float seconds = 0.0f;
  if (GameEntry::Config) {
    status = GameEntry::Config->GetString("RemoteServices.DependencyStatus", status);
    seconds = GameEntry::Config->GetFloat("RemoteServices.CheckSeconds", seconds);
  }
  if (!_statusOverride.empty()) status = _statusOverride;
  // A negative value means no override, so 0 can be used to remove a configured delay.
  if (_secondsOverride >= 0.0f) seconds = _secondsOverride;
  _check = std::thread([this, status, seconds] {
    if (seconds > 0.0f) std::this_thread::sleep_for(std::chrono::duration<float>(seconds));
    if (status != "Available") {
      VelmoraLogger::LogError(fmt::format("Could not resolve all Firebase dependencies: {}", status));
    } else {
      _available.store(true);
    }
    // Set last, and on failure too: polling comes to an end, and whoever sees true also sees the
    // final _available.
    _initialized.store(true);
  });
}

bool AppComponent::IsInitialized() {
  if (s_deterministic && !_initialized.load() && _check.joinable()) _check.join();
  return _initialized.load();
}

bool AppComponent::NetworkReachable() const {
  // Desktop builds are treated as connected; the version check and downloads report their own
  // failures when they are not.
  return true;
}

void AppComponent::OnDestroy() {
  if (_check.joinable()) _check.join();
  FrameworkComponent::OnDestroy();
}

}  // namespace Velmora
