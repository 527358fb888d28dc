/*
 * Passes analytics calls on to all backends in list order. Init builds the Firebase and Singular
 * backends and starts the pump. Named events go through OnEvent, which sends at once when every
 * backend is ready and otherwise queues a copy for Pump, called from LateUpdate. The other calls,
 * such as StartLevel and OnAdRevenueEvent, skip the queue and go straight to the backends.
 * SetOutputDirectory has to come before Init to take effect, because the file paths are worked out
 * when the backends are built.
 */
#include "game/analytics/AnalysisComponent.h"

#include <fmt/format.h>

#include "engine/core/TypeName.h"
#include "engine/framework/ConfigComponent.h"
#include "engine/framework/settings/SecureKeyValueStore.h"
#include "game/analytics/FirebaseAnalysisManager.h"
#include "game/analytics/SingularAnalysisManager.h"
#include "game/app/BuildConfig.h"
#include "game/app/GameEntry.h"
#include "game/app/StartScene.h"
#include "game/app/VelmoraLogger.h"

namespace Velmora {
namespace {

// A local static is built on first use, so the directory can be set even while other files'
// statics are still being initialised. Reading and writing both go through the returned reference.
std::filesystem::path& OutputDirectorySlot() {
  static std::filesystem::path dir;
  return dir;
}

std::string FileSetting(const char* name, const char* fallback) {
  return GameEntry::Config ? GameEntry::Config->GetString(name, fallback) : std::string(fallback);
}

/// A configured file name, kept inside the output directory whatever the setting holds.
std::filesystem::path OutputFile(const char* setting, const char* fallback) {
  // "../logs/a.jsonl" becomes "a.jsonl". A setting that ends in a slash, such as "logs/", has an
  // empty file name and takes the fallback.
  std::filesystem::path name = std::filesystem::path(FileSetting(setting, fallback)).filename();
  if (name.empty() || name == "." || name == "..") name = fallback;
  return AnalysisComponent::OutputDirectory() / name;
}

}  // namespace

void AnalysisComponent::SetOutputDirectory(std::filesystem::path dir) { OutputDirectorySlot() = std::move(dir); }

// The first source that answers wins: the directory set, the folder of the settings database, then
// the working directory. Setting an empty path brings the last two back.
std::filesystem::path AnalysisComponent::OutputDirectory() {
  if (!OutputDirectorySlot().empty()) return OutputDirectorySlot();
  if (auto store = StartScene::Store()) return store->DatabasePath().parent_path();
  return std::filesystem::current_path();
}

void AnalysisComponent::Init() {
  try {
    Init(BuildConfig::Load());
    // Pump returns at once unless this flag is set, so it is set first. If the backends are ready
    // already, events queued before Init go out here without waiting for a frame.
    _pumping = true;
    Pump();
  } catch (const std::exception& e) {
    VelmoraLogger::LogError(TAG, std::string("analysis sdk init failed: ") + e.what());
  }
}

// Each backend has its own try block, so an exception from the first does not keep the second from
// being added. This overload does not start the pump.
void AnalysisComponent::Init(const BuildConfig& buildConfig) {
  try {
    AddAnalysisManager(std::make_unique<FirebaseAnalysisManager>(
        &buildConfig, OutputFile("Analysis.FirebaseFile", "analytics_firebase.jsonl")));
  } catch (const std::exception& e) {
    VelmoraLogger::LogError(TAG, std::string("firebase analysis sdk init failed: ") + e.what());
  }
  try {
    const SingularConfig& singular = buildConfig.Active().SingularConfig;
    // One filled field is enough to pass the section on; the backend gets null only when key and
    // secret are both blank.
    const bool configured = !singular.APIKey.empty() || !singular.APISecret.empty();
    AddAnalysisManager(std::make_unique<SingularAnalysisManager>(
        configured ? &singular : nullptr, OutputFile("Analysis.SingularFile", "analytics_singular.jsonl")));
  } catch (const std::exception& e) {
    VelmoraLogger::LogError(TAG, std::string("singular analysis sdk init failed: ") + e.what());
  }
}

void AnalysisComponent::AddAnalysisManager(std::unique_ptr<BaseAnalysisManager> manager) {
  if (!manager) return;
  // A backend that cannot start (a blank SDK key, say) never will; waiting for it would hold
  // every event and the start-up for good. Its own error says why; the others go on without it.
  if (manager->InitFailed()) {
    VelmoraLogger::LogWarning(TAG, fmt::format("{} did not initialise and is left out",
                                               vengine::ClassName(typeid(*manager))));
    return;
  }
  _analysisList.push_back(std::move(manager));
}

// One backend that is not ready makes the whole component not ready, which holds OnEvent's events
// back for all of them.
bool AnalysisComponent::IsInitialized() const {
  for (const auto& m : _analysisList) {
    if (!m->IsInitialized()) return false;
  }
  return true;
}

void AnalysisComponent::SetEventEnabled(bool enabled) {
  _eventEnabled = enabled;
  if (!enabled) VelmoraLogger::LogWarning(TAG, "analysis event log is disabled!");
}

void AnalysisComponent::OnEvent(const std::string& eventId, const AnalysisParams* params) {
  OnEvent(eventId, params ? params->Items() : EventParams{});
}

void AnalysisComponent::OnEvent(const std::string& eventId, const EventParams& params) {
  if (!_eventEnabled) return;
  // IsInitialized is true for an empty list, so without the first test an event raised before any
  // backend is added would be sent to nobody instead of queued.
  if (!_analysisList.empty() && IsInitialized()) {
    MultiEvent(eventId, params);
    return;
  }
  if (_eventQueue.size() >= MaxQueuedEvents) {
    if (!_overflowLogged) {
      VelmoraLogger::LogWarning(TAG, fmt::format("analysis queue full ({} events): dropping the oldest", MaxQueuedEvents));
      _overflowLogged = true;
    }
    // With 2000 events waiting, the next one removes the oldest, leaving 1999, and its own copy
    // makes 2000 again.
    _eventQueue.pop_front();
  }
  _eventQueue.emplace_back(eventId, params);
}

void AnalysisComponent::MultiEvent(const std::string& eventId, const EventParams& params) {
  for (auto& m : _analysisList) {
    // Exceptions are caught per backend, so one that throws does not keep the event from those
    // after it.
    try {
      m->OnEvent(eventId, params);
    } catch (const std::exception& e) {
      VelmoraLogger::LogError(vengine::ClassName(typeid(*m)), e.what());
    }
  }
}

// Sends the whole backlog in one call. With three events waiting, the first call that finds all
// backends ready sends them, the next finds the queue empty and clears _pumping, and later frames
// return at once.
void AnalysisComponent::Pump() {
  if (!_pumping) return;
  if (IsInitialized() && _eventQueue.empty()) {
    _pumping = false;
    return;
  }
  while (IsInitialized() && !_eventQueue.empty()) {
    // The event is moved out and popped before it is sent, so a backend that raises another event
    // from inside OnEvent cannot disturb it.
    auto [id, params] = std::move(_eventQueue.front());
    _eventQueue.pop_front();
    MultiEvent(id, params);
  }
}

void AnalysisComponent::OnAdRevenueEvent(const AdRevenueRecord* record) {
  if (!record || !_eventEnabled) return;
  for (auto& m : _analysisList) m->OnAdRevenueEvent(*record);
}

void AnalysisComponent::StartLevel(int level) {
  if (!_eventEnabled) return;
  for (auto& m : _analysisList) m->StartLevel(level);
}

void AnalysisComponent::FailedLevel(int level) {
  if (!_eventEnabled) return;
  for (auto& m : _analysisList) m->FailedLevel(level);
}

void AnalysisComponent::FinishLevel(int level) {
  if (!_eventEnabled) return;
  for (auto& m : _analysisList) m->FinishLevel(level);
}

void AnalysisComponent::ShowAdScene(const std::string& sceneId) {
  if (!_eventEnabled) return;
  for (auto& m : _analysisList) m->ShowAdScene(sceneId);
}

void AnalysisComponent::ClickShowRewardAdBtn(const std::string& sceneId) {
  if (!_eventEnabled) return;
  for (auto& m : _analysisList) m->ClickShowRewardAdBtn(sceneId);
}

void AnalysisComponent::SendCustomInstallEvent() {
  if (!_eventEnabled) return;
  for (auto& m : _analysisList) m->SendCustomInstallEvent();
}

void AnalysisComponent::OnResourceEvent(ResourceFlowType type, const std::string& currency, float amount,
                                        const std::string& itemType, const std::string& itemId) {
  if (!_eventEnabled) return;
  for (auto& m : _analysisList) m->OnResourceEvent(type, currency, amount, itemType, itemId);
}

// Not tied to the event switch: backends hear of pauses even while events are off.
void AnalysisComponent::OnApplicationPause(bool paused) {
  for (auto& m : _analysisList) m->OnPauseChanged(paused);
}

void AnalysisComponent::FollowApplicationEvents(vengine::AppEventHub& hub) {
  _backgroundConnection = hub.Subscribe(vengine::AppEvent::WillEnterBackground, [this] { OnApplicationPause(true); });
  _foregroundConnection = hub.Subscribe(vengine::AppEvent::DidEnterForeground, [this] { OnApplicationPause(false); });
}

}  // namespace Velmora
