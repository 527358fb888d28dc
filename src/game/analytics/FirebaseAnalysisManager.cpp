/*
 * Turns events into timestamped records and appends them to the output file. OnEvent first puts
 * the parameters in order, the level calls pass just the level number, and all of them end in Log,
 * the one place that writes.
 */
#include "game/analytics/FirebaseAnalysisManager.h"

#include "game/analytics/AnalysisConstant.h"
#include "game/app/DateUtil.h"

namespace Velmora {

FirebaseAnalysisManager::FirebaseAnalysisManager(const BuildConfig*, std::filesystem::path outputFile)
    : _file(std::move(outputFile)) {
  // Nothing has to start up first, and the file is opened by the first append.
  _isInitialized = true;
}

void FirebaseAnalysisManager::Log(const std::string& eventId, nlohmann::ordered_json params) {
  // One clock reading feeds both time fields, so they can't disagree.
  const std::int64_t now = DateUtil::GetTimeStamp(true);
  _file.Append({{"time", now}, {"utc", JsonLineFile::UtcText(now)}, {"event", eventId}, {"params", std::move(params)}});
}

void FirebaseAnalysisManager::OnEvent(const std::string& eventId, const EventParams& params) {
  // The event's own parameters first, then the four every event carries, in their fixed order.
  static constexpr const char* Common[] = {Constant::Analysis::CountRound, Constant::Analysis::LifetimeDay,
                                           Constant::Analysis::Map1MaxDistance, Constant::Analysis::Car1SumPrompt};
  auto isCommon = [](const std::string& key) {
    for (const char* c : Common) {
      if (key == c) return true;
    }
    return false;
  };
  // Starting from an object makes an event without parameters log {} instead of null.
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params) {
    if (!isCommon(key)) p[key] = value;
  }
  for (const char* key : Common) {
    // Absent common parameters are skipped. A set with "Area", "CountRound" and "Zone" is written
    // as "Area", "Zone", "CountRound".
    if (auto it = params.find(key); it != params.end()) p[key] = it->second;
  }
  Log(eventId, std::move(p));
}

void FirebaseAnalysisManager::StartLevel(int level) { Log("level_start", {{"level", level}}); }
void FirebaseAnalysisManager::FinishLevel(int level) { Log("level_end", {{"level", level}}); }

}  // namespace Velmora
