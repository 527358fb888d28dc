#include "game/analytics/AnalysisComponent.h"

#include "game/app/VelmoraLogger.h"

namespace Velmora {

void AnalysisComponent::Init() { _pumping = true; Pump(); }

void AnalysisComponent::AddAnalysisManager(std::unique_ptr<BaseAnalysisManager> manager) {
  if (manager) _analysisList.push_back(std::move(manager));
}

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

void AnalysisComponent::OnEvent(const std::string& eventId, AnalysisParams params) {
  if (!_eventEnabled) return;
  if (!_analysisList.empty() && IsInitialized()) {
    MultiEvent(eventId, params);
  } else {
    _eventQueue.emplace_back(eventId, std::move(params));
  }
}

void AnalysisComponent::MultiEvent(const std::string& eventId, const AnalysisParams& params) {
  for (auto& m : _analysisList) {
    try {
      m->OnEvent(eventId, params);
    } catch (const std::exception& e) {
      VelmoraLogger::LogError(typeid(*m).name(), e.what());
    }
  }
}

void AnalysisComponent::Pump() {
  if (!_pumping || _analysisList.empty() || !IsInitialized()) return;
  while (!_eventQueue.empty()) {
    auto [id, params] = std::move(_eventQueue.front());
    _eventQueue.pop_front();
    MultiEvent(id, params);
  }
}

}  // namespace Velmora
