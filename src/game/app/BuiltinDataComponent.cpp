/*
 * Parses the stored build text into the record, so the text must be set first; a failed parse also
 * clears an earlier record.
 */
#include "game/app/BuiltinDataComponent.h"

#include <fmt/format.h>

#include "game/app/VelmoraLogger.h"

namespace Velmora {

void BuiltinDataComponent::InitBuildInfo() {
  if (_buildInfoText.empty()) return;
  std::string error;
  _buildInfo = Velmora::BuildInfo::Parse(_buildInfoText, error);
  if (!_buildInfo) VelmoraLogger::LogError("BuildInfo", fmt::format("build info could not be read: {}", error));
}

}  // namespace Velmora
