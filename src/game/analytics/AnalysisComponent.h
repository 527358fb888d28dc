#pragma once
// The single entry for analytics: every event goes to every backend, in list order. Events
// raised before all backends are initialised wait in a first-in-first-out queue that holds its
// own copy of their parameters (the caller's pooled dictionary goes back to the pool at once),
// and a per-frame pump sends them, in order, once everything is ready. A switch turns sending
// off. Main thread only.

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/framework/FrameworkComponent.h"
#include "engine/platform/AppEvents.h"
#include "game/analytics/AnalysisTypes.h"
#include "game/analytics/BaseAnalysisManager.h"

namespace Velmora {

class BuildConfig;

class AnalysisComponent : public vengine::FrameworkComponent {
 public:
  static constexpr const char* TAG = "VelmoraAnalysis";
  /// Events kept at most while nothing can send them; the oldest goes first (logged once).
  static constexpr std::size_t MaxQueuedEvents = 2000;

  /// Loads the build configuration, adds the backends and starts the pump. Never throws.
  void Init();
  /// Adds the Firebase backend, then the Singular one; a failing creation is logged and skipped.
  void Init(const BuildConfig& buildConfig);
  /// A backend whose start failed (`InitFailed`) is left out, with a warning: the queue never
  /// waits on a backend that cannot start.
  void AddAnalysisManager(std::unique_ptr<BaseAnalysisManager> manager);
  const std::vector<std::unique_ptr<BaseAnalysisManager>>& EnabledSdkList() const { return _analysisList; }
  /// True when every backend is initialised (also for none).
  bool IsInitialized() const;

  bool EventEnabled() const { return _eventEnabled; }
  /// Turning it off logs "analysis event log is disabled!".
  void SetEventEnabled(bool enabled);

  /// Sends or queues one event; `params` may be null. The dictionary is copied, never kept.
  void OnEvent(const std::string& eventId, const AnalysisParams* params);
  void OnEvent(const std::string& eventId, const EventParams& params = {});
  void OnAdRevenueEvent(const AdRevenueRecord* record);
  void StartLevel(int level);
  void FailedLevel(int level);
  void FinishLevel(int level);
  void ShowAdScene(const std::string& sceneId);
  void ClickShowRewardAdBtn(const std::string& sceneId);
  void SendCustomInstallEvent();
  void OnResourceEvent(ResourceFlowType type, const std::string& currency, float amount, const std::string& itemType,
                       const std::string& itemId);
  /// The application went to (true) or came back from (false) the background.
  void OnApplicationPause(bool paused);
  /// Calls OnApplicationPause on the platform's background and foreground events from now on.
  void FollowApplicationEvents(vengine::AppEventHub& hub);

  std::size_t QueuedCount() const { return _eventQueue.size(); }
  bool IsPumping() const { return _pumping; }

  /// Where the analytics files go: the directory set here, else the data dir of the settings store.
  static void SetOutputDirectory(std::filesystem::path dir);
  static std::filesystem::path OutputDirectory();

 protected:
  void LateUpdate() override { Pump(); }

 private:
  void Pump();
  void MultiEvent(const std::string& eventId, const EventParams& params);

  std::vector<std::unique_ptr<BaseAnalysisManager>> _analysisList;
  std::vector<std::string> _resourceCurrencies;
  std::vector<std::string> _resourceItemTypes;
  std::deque<std::pair<std::string, EventParams>> _eventQueue;
  bool _eventEnabled = true;
  vengine::AppEventConnection _backgroundConnection;
  vengine::AppEventConnection _foregroundConnection;
  bool _pumping = false;
  bool _overflowLogged = false;
};

}  // namespace Velmora
