#pragma once
// The Firebase Analytics backend. Our Firebase layer logs each event as one JSON line
// {"time" (Unix seconds), "utc", "event", "params"} to a file in the data dir, the event's own
// parameters before the four common ones; level events use Firebase's predefined names
// "level_start" / "level_end" with the parameter "level".

#include <filesystem>

#include "game/analytics/BaseAnalysisManager.h"
#include "game/analytics/JsonLineFile.h"

namespace Velmora {

class BuildConfig;

class FirebaseAnalysisManager : public BaseAnalysisManager {
 public:
  /// Initialised from construction; the build configuration is taken but not read.
  FirebaseAnalysisManager(const BuildConfig* buildConfig, std::filesystem::path outputFile);

  std::string SDKName() const override { return "FIREBASE"; }
  void OnEvent(const std::string& eventId, const EventParams& params) override;
  void StartLevel(int level) override;
  void FinishLevel(int level) override;

  const std::filesystem::path& OutputFile() const { return _file.Path(); }

 private:
  void Log(const std::string& eventId, nlohmann::ordered_json params);
  JsonLineFile _file;
};

}  // namespace Velmora
