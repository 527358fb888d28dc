#include "game/analytics/FirebaseAnalysisManager.h"

#include "game/app/DateUtil.h"

namespace Velmora {

FirebaseAnalysisManager::FirebaseAnalysisManager(const BuildConfig*, std::filesystem::path outputFile)
    : _file(std::move(outputFile)) {
  _isInitialized = true;
}

void FirebaseAnalysisManager::Log(const std::string& eventId, nlohmann::json params) {
  _file.Append({{"time", DateUtil::GetTimeStamp(true)}, {"event", eventId}, {"params", std::move(params)}});
}

void FirebaseAnalysisManager::OnEvent(const std::string& eventId, const EventParams& params) {
  nlohmann::json p = nlohmann::json::object();
  for (const auto& [key, value] : params) p[key] = value;
  Log(eventId, std::move(p));
}

void FirebaseAnalysisManager::StartLevel(int level) { Log("level_start", {{"level", level}}); }
void FirebaseAnalysisManager::FinishLevel(int level) { Log("level_end", {{"level", level}}); }

}  // namespace Velmora
