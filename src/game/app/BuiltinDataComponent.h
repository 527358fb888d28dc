#pragma once
// What the start scene carries before any asset is loaded: the build record's text, the
// loading page and the force-update popup template, and the parsed build record.

#include <optional>
#include <string>

#include "engine/framework/FrameworkComponent.h"
#include "game/app/BuildInfo.h"

namespace Velmora {

class LoadingPage;

class BuiltinDataComponent : public vengine::FrameworkComponent {
 public:
  /// The build-info text asset as the start scene assigned it (empty when missing).
  void SetBuildInfoText(std::string text) { _buildInfoText = std::move(text); }
  /// Parses the build-info text once. Missing or empty text: nothing happens. Malformed text
  /// logs an error naming the problem and leaves BuildInfo empty.
  void InitBuildInfo();
  const std::optional<Velmora::BuildInfo>& BuildInfo() const { return _buildInfo; }

  Velmora::LoadingPage* LoadingPage() const { return _loadingPage; }
  void SetLoadingPage(Velmora::LoadingPage* page) { _loadingPage = page; }
  /// The force-update popup's template name (instantiated by the version check).
  const std::string& ForceUpdatePopup() const { return _forceUpdatePopup; }

 private:
  std::string _buildInfoText;
  std::optional<Velmora::BuildInfo> _buildInfo;
  Velmora::LoadingPage* _loadingPage = nullptr;
  std::string _forceUpdatePopup = "ForceUpdatePopup";
};

}  // namespace Velmora
