#pragma once
// The single entry for analytics: events go to every backend, queued until all of them are
// ready; a switch turns sending off.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/framework/FrameworkComponent.h"

namespace Velmora {

using AnalysisParams = std::map<std::string, std::string>;

class BaseAnalysisManager {
 public:
  virtual ~BaseAnalysisManager() = default;
  virtual bool IsInitialized() const { return true; }
  virtual void OnEvent(const std::string& eventId, const AnalysisParams& params) {}
};

class AnalysisComponent : public velmora::FrameworkComponent {
 public:
  static constexpr const char* TAG = "VelmoraAnalysis";

  void Init();
  void AddAnalysisManager(std::unique_ptr<BaseAnalysisManager> manager);
  bool IsInitialized() const;
  bool EventEnabled() const { return _eventEnabled; }
  void SetEventEnabled(bool enabled);
  void OnEvent(const std::string& eventId, AnalysisParams params = {});
  int QueuedCount() const { return static_cast<int>(_eventQueue.size()); }

 protected:
  void LateUpdate() override { Pump(); }

 private:
  void Pump();
  void MultiEvent(const std::string& eventId, const AnalysisParams& params);

  std::vector<std::unique_ptr<BaseAnalysisManager>> _analysisList;
  std::deque<std::pair<std::string, AnalysisParams>> _eventQueue;
  bool _eventEnabled = true;
  bool _pumping = false;
};

}  // namespace Velmora
