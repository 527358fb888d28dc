/*
 * Keeps and logs only the first failure reported since the last Clear, so follow-on failures
 * cannot replace its message.
 */
#include "game/app/StartupFailure.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Velmora {

void StartupFailure::Report(std::string_view assetName, std::string_view reason) {
  if (s_message) return;
  s_message = fmt::format("Could not load '{}': {}", assetName, reason);
  vengine::Log::Error(*s_message);
}

}  // namespace Velmora
